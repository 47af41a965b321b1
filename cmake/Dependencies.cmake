# Third-party libraries, as imported targets. Their headers are SYSTEM
# includes so their warnings are not ours.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Boost REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(LOG4CPLUS REQUIRED IMPORTED_TARGET log4cplus)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec theoraenc)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(VORBIS IMPORTED_TARGET vorbisenc)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind)

function(kestin_system_target name)
  get_target_property(dirs ${name} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endfunction()
foreach(t PkgConfig::SDL2 PkgConfig::LUA PkgConfig::LOG4CPLUS PkgConfig::SNDFILE PkgConfig::PNG PkgConfig::JPEG
          PkgConfig::THEORA PkgConfig::OGG PkgConfig::MINIZIP PkgConfig::LUABIND)
  kestin_system_target(${t})
endforeach()

add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

add_library(dep_luabind INTERFACE)
target_include_directories(dep_luabind SYSTEM INTERFACE ${LUABIND_INCLUDE_DIRS} ${Boost_INCLUDE_DIRS})
target_compile_definitions(dep_luabind INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
target_link_libraries(dep_luabind INTERFACE PkgConfig::LUABIND PkgConfig::LUA)
# luabind declares its object_rep 16-byte aligned, but Lua 5.2 userdata is
# only 8-byte aligned; the inlined luabind code trips UBSan's alignment check.
if(KESTIN_SANITIZE)
  target_compile_options(dep_luabind INTERFACE -fno-sanitize=alignment)
endif()

add_library(dep_boost INTERFACE)
target_include_directories(dep_boost SYSTEM INTERFACE ${Boost_INCLUDE_DIRS})

find_package(GTest)
find_package(benchmark)
include(GoogleTest)
