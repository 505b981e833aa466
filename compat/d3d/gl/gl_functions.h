/*
 * Keeps a single list of OpenGL functions from which both the table of pointers and the code that
 * loads it are made. GFX_GL_FUNCTIONS calls the macro it is given once for each function;
 * GfxGlFunctions turns the entries into pointer members and GfxLoadGlFunctions turns them into
 * lookups. A GL context has to be current before the load, and the load has to succeed before
 * anything is called through gl, as in gl.Clear(mask).
 */
#pragma once
// The OpenGL 3.3 core functions the device uses, loaded through SDL.

#include <GL/glcorearb.h>

// To use a further function, add one entry here; the member and its lookup follow from it. The
// name goes without its prefix, which the loader puts in front: X(PFNGLCLEARPROC, Clear) gives the
// member Clear and looks up glClear. The type has to be the one that belongs to the function,
// because the loader casts the address to it and the compiler cannot notice a mismatch. Each entry
// is required, so one that a driver lacks makes the whole load fail. Keep line comments out of the
// list: the backslash would carry them over the entries below.
#define GFX_GL_FUNCTIONS(X)                                       \
    X(PFNGLGETSTRINGPROC, GetString)                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                          \
    X(PFNGLGETERRORPROC, GetError)                                \
    X(PFNGLENABLEPROC, Enable)                                    \
    X(PFNGLDISABLEPROC, Disable)                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                            \
    X(PFNGLSCISSORPROC, Scissor)                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                            \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                            \
    X(PFNGLCLEARPROC, Clear)                                      \
    X(PFNGLCOLORMASKPROC, ColorMask)                              \
    X(PFNGLDEPTHMASKPROC, DepthMask)                              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                              \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)              \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)      \
    X(PFNGLCULLFACEPROC, CullFace)                                \
    X(PFNGLFRONTFACEPROC, FrontFace)                              \
    X(PFNGLGENTEXTURESPROC, GenTextures)                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                            \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                      \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                          \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                      \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                      \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                          \
    X(PFNGLREADPIXELSPROC, ReadPixels)                            \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                            \
    X(PFNGLFLUSHPROC, Flush)                                      \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D)              \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                            \
    X(PFNGLFINISHPROC, Finish)                                    \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)          \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                            \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                      \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                    \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                          \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)  \
    X(PFNGLCREATESHADERPROC, CreateShader)                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                \
    X(PFNGLDELETESHADERPROC, DeleteShader)                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                        \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                      \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                              \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                            \
    X(PFNGLUNIFORM4IVPROC, Uniform4iv)                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                            \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                          \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                    \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                          \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)

// Holds plain pointers and owns nothing, so the loader can fill a local copy and assign it to gl
// in one go. On some platforms, Windows among them, such pointers belong to the context they were
// fetched through, so a new context may need a new load.
struct GfxGlFunctions {
// Makes one member out of an entry: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear =
// nullptr; with the semicolon in the macro, as the list puts nothing between its entries. The null
// start means that a call through gl before a successful load goes through a null pointer.
#define GFX_GL_DECLARE(type, name) type name = nullptr;
    // The loader expands this same list, so a member cannot be declared here and forgotten there.
    // The members stand in the order of the list, which is also the order of the lookups and so
    // decides which missing function is named first.
    GFX_GL_FUNCTIONS(GFX_GL_DECLARE)
#undef GFX_GL_DECLARE
};

// The loaded functions; valid after GfxLoadGlFunctions succeeded.
extern GfxGlFunctions gl;

// Loads every function through the current context; false (with the name
// of the first missing function) when one is missing.
bool GfxLoadGlFunctions(const char** missing);
