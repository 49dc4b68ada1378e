// A shader's compile status in the page. SDL's GLES2 renderer compiles all of
// its shaders as it starts and asks after each one whether it compiled; in a
// browser every such question waits for the GPU process to finish everything
// queued before it (18 round trips before the first frame). The status is
// answered as compiled without asking: a shader that did not compile cannot
// link, and SDL asks for every program's link status, and reports a failed
// link, before it draws with the program. Other questions are asked as usual.
var shaderStatus = {
  glGetShaderiv__sig: "viii",
  glGetShaderiv: function (shader, pname, p) {
    if (!p) {
      GL.recordError(0x501 /* GL_INVALID_VALUE */);
      return;
    }
    var value;
    if (pname == 0x8B81 /* GL_COMPILE_STATUS */) {
      value = 1;
    } else if (pname == 0x8B84 /* GL_INFO_LOG_LENGTH */) {
      var log = GLctx.getShaderInfoLog(GL.shaders[shader]);
      value = log ? log.length + 1 : 0;
    } else if (pname == 0x8B88 /* GL_SHADER_SOURCE_LENGTH */) {
      var source = GLctx.getShaderSource(GL.shaders[shader]);
      value = source ? source.length + 1 : 0;
    } else {
      value = GLctx.getShaderParameter(GL.shaders[shader], pname);
    }
    {{{ makeSetValue("p", "0", "value", "i32") }}};
  }
};
// SDL reaches GL through its emscripten_-named entry points.
shaderStatus.emscripten_glGetShaderiv__sig = shaderStatus.glGetShaderiv__sig;
shaderStatus.emscripten_glGetShaderiv = shaderStatus.glGetShaderiv;
mergeInto(LibraryManager.library, shaderStatus);
