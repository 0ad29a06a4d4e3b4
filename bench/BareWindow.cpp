// The yardstick of the window host's start: a bare GLFW window with the same OpenGL ES 3.0
// context, cleared and shown once, then closed. scripts/bench times a run of it, start to exit,
// beside a one-frame run of the game, so both are measured on the same machine at the same load.
// With --triangle it also compiles a program of a few lines and draws one triangle with it before
// the frame is shown: the least any drawing costs, which with a software driver is the compiler
// and the code generator it starts on the first draw (scripts/bench prints its peak memory too).
// With --triangle-binary FILE it links that program from the driver's binary in FILE, as the game
// links its programs after its first start, and so runs no compiler: when FILE holds none the
// driver takes, the program is compiled and FILE written, for the next run.

#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

GLuint shader(GLenum stage, const char* source) {
    const GLuint made = glCreateShader(stage);
    glShaderSource(made, 1, &source, nullptr);
    glCompileShader(made);
    return made;
}

// Compiles and links the triangle's program.
void compileTriangle(GLuint program) {
    const GLuint vertex =
        shader(GL_VERTEX_SHADER,
               "#version 300 es\n"
               "void main() {\n"
               "    vec2 p = vec2(gl_VertexID == 1 ? 1.0 : -1.0, gl_VertexID == 2 ? 1.0 : -1.0);\n"
               "    gl_Position = vec4(p * 0.5, 0.0, 1.0);\n"
               "}\n");
    const GLuint fragment = shader(GL_FRAGMENT_SHADER,
                                   "#version 300 es\n"
                                   "precision mediump float;\n"
                                   "out vec4 colour;\n"
                                   "void main() { colour = vec4(0.9, 0.6, 0.2, 1.0); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
}

// Links `program` from the format and bytes kept in `file`; false when there are none or the
// driver refuses them.
bool linkFromFile(GLuint program, const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GLenum format = 0;
    if (bytes.size() <= sizeof format) return false;
    std::memcpy(&format, bytes.data(), sizeof format);
    glProgramBinary(program, format, bytes.data() + sizeof format,
                    static_cast<GLsizei>(bytes.size() - sizeof format));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

// Keeps the linked `program`'s format and bytes in `file`.
void keepInFile(GLuint program, const char* file) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    GLenum format = 0;
    std::vector<char> bytes(sizeof format + static_cast<std::size_t>(length));
    glGetProgramBinary(program, length, nullptr, &format, bytes.data() + sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One triangle over the middle of the window, in one colour; its program linked from the
// driver's binary in `binary` when that file has one.
void drawTriangle(const char* binary) {
    const GLuint program = glCreateProgram();
    if (!binary || !linkFromFile(program, binary)) {
        compileTriangle(program);
        if (binary) keepInFile(program, binary);
    }
    GLuint arrays = 0;
    glGenVertexArrays(1, &arrays);
    glBindVertexArray(arrays);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool triangle = mode == "--triangle" || (mode == "--triangle-binary" && argc > 2);
    const char* binary = mode == "--triangle-binary" && argc > 2 ? argv[2] : nullptr;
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
    if (triangle) drawTriangle(binary);
    glfwSwapBuffers(window);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
