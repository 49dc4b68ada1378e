# The browser build (emcmake, see tools/web.sh): the C libraries come from the
# wasm prefix tools/web-deps.sh builds, under the target names the native
# build gets from pkg-config, so the module folders link the same way.
set(PTABLE_WEB_PREFIX "" CACHE PATH "Prefix of the wasm libraries (printed by tools/web-deps.sh)")
if(NOT EXISTS "${PTABLE_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "PTABLE_WEB_PREFIX must name a finished tools/web-deps.sh prefix")
endif()
set(P ${PTABLE_WEB_PREFIX})

# The engine's workers are pthreads; the libraries were built with them too.
# Exceptions must be caught: the engine turns a failed hook into a log line.
add_compile_options(-pthread -fexceptions)
# Coroutines come from std::experimental in this libc++ (platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

function(pt_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  set(files)
  foreach(l ${L_LIBS})
    list(APPEND files ${P}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

pt_web_library(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 ${P}/include
  LIBS SDL2_ttf SDL2_image freetype SDL2)
pt_web_library(PkgConfig::SNDFILE INCLUDES ${P}/include
  LIBS sndfile vorbisenc vorbisfile vorbis FLAC opus ogg mpg123 mp3lame)
pt_web_library(PkgConfig::FRIBIDI INCLUDES ${P}/include/fribidi LIBS fribidi)
# Downloads go through the browser's fetch instead of libcurl.
pt_web_library(PkgConfig::CURL)
pt_web_library(nlohmann_json::nlohmann_json INCLUDES ${P}/include)
pt_web_library(Threads::Threads)

# pt_web_icons(TARGET OUT): the manifest's PNG icons, drawn from the page's own SVG
# at build time (home screens and install prompts want PNGs of exact sizes).
# The maskable one is the same drawing over the manifest's background colour
# to its edges: the launcher cuts its own shape from it, and the orbits lie
# inside the circle every such shape keeps.
function(pt_web_icons target out)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/web/icon.svg)
  set(manifest ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(READ ${manifest} json)
  string(JSON background GET ${json} background_color)
  set(icons ${out}/icon-192.png ${out}/icon-512.png ${out}/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${RSVG_CONVERT} -w 192 -h 192 -o ${out}/icon-192.png ${svg}
    COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${out}/icon-512.png ${svg}
    COMMAND ${RSVG_CONVERT} -w 512 -h 512 -b ${background} -o ${out}/icon-maskable-512.png ${svg}
    DEPENDS ${svg} ${manifest}
    COMMENT "PNG icons of the page" VERBATIM)
  add_custom_target(ptable_web_icons DEPENDS ${icons})
  add_dependencies(${target} ptable_web_icons)
endfunction()

# pt_web_program(TARGET): the page's script and wasm, the resource package
# without the narration clips (fetched when first played) and the page files.
function(pt_web_program target)
  set(out ${CMAKE_BINARY_DIR}/web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ptable SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
    # Growth with threads makes the page's own script check for a grown heap
    # at each access: the script only hands over events, sound and
    # downloads, and 64 MB is seldom outgrown, so the warning says nothing.
    -Wno-pthreads-mem-growth
    # SDL's GLES2 renderer needs nothing beyond WebGL 1's core; turning on
    # every extension the browser offers when the context is made cost tens
    # of milliseconds before the first frame.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # Without these SDL's audio cannot open ("autoResumeAudioContext is not
    # defined"); a file, since their names start with $, which make mangles.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/WebLibraryFunctions.json
    # The frame loop and the script runner stay the native ones: each frame
    # hands control back to the browser until its next animation frame. Only
    # the functions on the stack at that wait are instrumented to unwind and
    # rewind (the list: main, the program's run, the frame step, the script
    # runner, the window's present, and the wrappers that calls which may
    # throw or pass 64-bit numbers go through). Instrumented code is larger
    # and slower, and the browser compiles each function when first called,
    # so the first frame comes sooner with less of it (wasm 5.81 -> 4.66 MB).
    # A listed name the optimiser has inlined away is a link warning. Nothing
    # else waits on the page: a file's sync saves the data folder later
    # (HostFiles.web.js) and a missing resource is fetched with a request
    # that blocks (HostFiles.web.cpp).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
    -sASYNCIFY_ONLY=@${PROJECT_SOURCE_DIR}/cmake/WebAsyncifyOnly.json
    # (One option each: CMake would drop a repeated --js-library.)
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/io/HostFiles.web.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/render/ShaderStatus.web.js"
    # The workers are made ahead, so a thread never waits for the browser to
    # start one, but the program does not wait for them to load: they load
    # beside its start, and a thread started before its worker is ready runs
    # when the page next yields (every frame). Nothing on the main thread
    # waits for a thread that has not yet run.
    -sPTHREAD_POOL_SIZE=6 -sPTHREAD_POOL_DELAY_LOAD=1
    -sENVIRONMENT=web,worker -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','ENV']"
    --preload-file ${CMAKE_BINARY_DIR}/resources@/resources
    --exclude-file ${CMAKE_BINARY_DIR}/resources/sounds)
  add_custom_target(ptable_web_files
    COMMAND ${CMAKE_COMMAND} -DRESOURCES=${CMAKE_BINARY_DIR}/resources -DOUT=${out}
      -DPAGE=${PROJECT_SOURCE_DIR}/web -P ${PROJECT_SOURCE_DIR}/cmake/WebFiles.cmake
    DEPENDS ptable_resources
    COMMENT "Page files and narration clips into ${out}")
  add_dependencies(${target} ptable_web_files)
  pt_web_icons(${target} ${out})
  # The package is rebuilt when what goes into it changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/resources/clips.txt
    ${PROJECT_SOURCE_DIR}/cmake/WebAsyncifyOnly.json ${PROJECT_SOURCE_DIR}/cmake/WebLibraryFunctions.json
    ${PROJECT_SOURCE_DIR}/platform/io/HostFiles.web.js
    ${PROJECT_SOURCE_DIR}/platform/render/ShaderStatus.web.js)
endfunction()
