// The deflate level of the XLSX files saveAs writes.
//
// libxlsxwriter packs every part of the workbook at zlib's default level and offers no option
// for it. A large export is mostly one sheet of very repetitive XML, and at that level packing
// it takes longer than writing its rows (2.1 s of 4.3 s for 125k journal lines); the fastest
// level packs the same XML in a quarter of the time for a file about a third larger. This
// definition comes before the zip library's in the lookup order of every program linked with
// the runtime, so the writer's calls reach it; it hands each call on unchanged except for the
// level.

#include <dlfcn.h>

#include <xlsxwriter/third_party/zip.h>

extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename,
                                       const zip_fileinfo* zipfi, const void* extrafield_local,
                                       uInt size_extrafield_local, const void* extrafield_global,
                                       uInt size_extrafield_global, const char* comment, int method,
                                       int level, int raw, int windowBits, int memLevel,
                                       int strategy, const char* password, uLong crcForCrypting,
                                       uLong versionMadeBy, uLong flagBase, int zip64) {
    using Open = decltype(&zipOpenNewFileInZip4_64);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!next)
        return ZIP_INTERNALERROR;
    if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy,
                password, crcForCrypting, versionMadeBy, flagBase, zip64);
}
