#include "game/frontend/FrontendClasses.h"

#include "game/frontend/MainMenu.h"

namespace prowl::game {
void registerFrontendClasses(ClassRegistry& classes) { classes.add<MainMenu>(); }
void resetFrontendStatics() { MainMenu::selectLiontexture = 0; }
}  // namespace prowl::game
