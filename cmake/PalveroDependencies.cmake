# Host libraries of the platform layer. Only platform/ links them; the program
# sees nothing but platform/ headers.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# GDI: drawing on cairo, text on pango, font families from fontconfig.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The host's window, keys and stylus.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Pictures: BMP, JPEG, GIF and PNG decoding for the imaging library.
pkg_check_modules(GDKPIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
# The HTML display control: litehtml (built for UTF-8 text) parsing with gumbo.
find_path(LITEHTML_INCLUDE_DIR litehtml.h PATH_SUFFIXES litehtml REQUIRED)
find_library(LITEHTML_LIBRARY litehtml REQUIRED)
find_library(GUMBO_LIBRARY gumbo REQUIRED)
add_library(palvero_litehtml INTERFACE)
target_include_directories(palvero_litehtml SYSTEM INTERFACE "${LITEHTML_INCLUDE_DIR}")
target_compile_definitions(palvero_litehtml INTERFACE LITEHTML_UTF8)
target_link_libraries(palvero_litehtml INTERFACE "${LITEHTML_LIBRARY}" "${GUMBO_LIBRARY}")
# HTTP and HTTPS for the Internet client.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
