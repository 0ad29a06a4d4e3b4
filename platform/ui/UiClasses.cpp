/*
 * Tells the class registry which UI components content can name and which of their members it can
 * fill in. Each add registers one class and chains its entries: member pointers for plain fields,
 * a setter or a handler where a method has to run. The strings are the names content uses, so
 * renaming one breaks content written with it.
 */
#include "platform/ui/UiClasses.h"

#include "platform/ui/Button.h"
#include "platform/ui/FallbackScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/SettingControl.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace prowl {

void registerUiClasses(ClassRegistry& classes) {
    classes.add<Panel>().field("alpha", &Panel::alpha).field("covers", &Panel::covers);
    classes.add<Label>()
        .field("text", &Label::text)
        .field("color", &Label::color)
        .field("fontSize", &Label::fontSize);
    classes.add<Widget>()
        .field("anchor", &Widget::anchor)
        .field("offset", &Widget::offset)
        .field("size", &Widget::size)
        .field("color", &Widget::color)
        .field("opacity", &Widget::opacity)
        .field("corner", &Widget::corner)
        .field("icon", &Widget::icon)
        .field("blocksTaps", &Widget::blocksTaps)
        .field("handed", &Widget::handed);
    // The fill amount goes through its setter to keep it within 0..1: a content value of 1.7 is
    // stored as 1.
    classes.add<Sprite>().field("color", &Sprite::color).setter("fillAmount", &Sprite::setFillAmount);
    classes.add<Button>().field("onClick", &Button::onClick).field("onPress", &Button::onPress);
    classes.add<PositionTween>()
        .field("from", &PositionTween::from)
        .field("to", &PositionTween::to)
        .field("duration", &PositionTween::duration)
        .field("realTime", &PositionTween::realTime);
    classes.add<FallbackScreen>().field("watched", &FallbackScreen::watched);
    // The handlers are registered by name so that a button's binding can call them, as in
    // "#Object:SettingControl.Increase".
    classes.add<SettingControl>()
        .field("setting", &SettingControl::setting)
        .field("value", &SettingControl::value)
        .field("names", &SettingControl::names)
        .handler("Decrease", &SettingControl::Decrease)
        .handler("Increase", &SettingControl::Increase);
    classes.add<Minimap>().field("player", &Minimap::player).field("range", &Minimap::range);
}

}  // namespace prowl
