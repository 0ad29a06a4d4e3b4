// The yardstick of the window host's start: a bare GLFW window with the same OpenGL ES 3.0
// context, cleared and shown once, then closed. scripts/bench times a run of it, start to exit,
// beside a one-frame run of the game, so both are measured on the same machine at the same load.

#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <initializer_list>

int main() {
    if (!glfwInit()) {
        std::fputs("bare_window: no display\n", stderr);
        return 2;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = nullptr;
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        window = glfwCreateWindow(1280, 720, "bare window", nullptr, nullptr);
        if (window) break;
    }
    if (!window) {
        std::fputs("bare_window: no OpenGL ES 3.0 window\n", stderr);
        glfwTerminate();
        return 2;
    }
    glfwMakeContextCurrent(window);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
