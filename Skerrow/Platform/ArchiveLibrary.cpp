/*
 * Looks up libarchive's functions by name in the shared library at run time and hands them out as
 * one table of typed pointers. The first call to get() opens the library and fills the table;
 * later calls return the same constant object. A caller has to find the table's error string empty
 * before it calls through a pointer.
 */
#include "Skerrow/Platform/ArchiveLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const ArchiveLibrary& ArchiveLibrary::get()
{
    // C++ initialises a local static once even when several threads arrive together: the others
    // wait until the table is filled. A failed load is kept too, so it is not tried again in this
    // process.
    static const ArchiveLibrary loaded = [] {
        SharedLibrary library(soname);
        ArchiveLibrary f;
        // The string picks the symbol and the member gives the type it is called through. The
        // compiler can't compare the two, so both must name the same function.
        library.bind(f.entry_filetype, "archive_entry_filetype");
        library.bind(f.entry_free, "archive_entry_free");
        library.bind(f.entry_hardlink, "archive_entry_hardlink");
        library.bind(f.entry_new, "archive_entry_new");
        library.bind(f.entry_pathname, "archive_entry_pathname");
        library.bind(f.entry_perm, "archive_entry_perm");
        library.bind(f.entry_set_filetype, "archive_entry_set_filetype");
        library.bind(f.entry_set_gid, "archive_entry_set_gid");
        library.bind(f.entry_set_mtime, "archive_entry_set_mtime");
        library.bind(f.entry_set_pathname, "archive_entry_set_pathname");
        library.bind(f.entry_set_perm, "archive_entry_set_perm");
        library.bind(f.entry_set_size, "archive_entry_set_size");
        library.bind(f.entry_set_symlink, "archive_entry_set_symlink");
        library.bind(f.entry_set_uid, "archive_entry_set_uid");
        library.bind(f.entry_symlink, "archive_entry_symlink");
        library.bind(f.error_string, "archive_error_string");
        library.bind(f.filter_bytes, "archive_filter_bytes");
        library.bind(f.read_data_block, "archive_read_data_block");
        library.bind(f.read_free, "archive_read_free");
        library.bind(f.read_new, "archive_read_new");
        library.bind(f.read_next_header, "archive_read_next_header");
        library.bind(f.read_open_filename, "archive_read_open_filename");
        library.bind(f.read_support_format_zip, "archive_read_support_format_zip");
        library.bind(f.write_close, "archive_write_close");
        library.bind(f.write_data, "archive_write_data");
        library.bind(f.write_data_block, "archive_write_data_block");
        library.bind(f.write_disk_new, "archive_write_disk_new");
        library.bind(f.write_disk_set_options, "archive_write_disk_set_options");
        library.bind(f.write_finish_entry, "archive_write_finish_entry");
        library.bind(f.write_free, "archive_write_free");
        library.bind(f.write_header, "archive_write_header");
        library.bind(f.write_new, "archive_write_new");
        library.bind(f.write_open_fd, "archive_write_open_fd");
        library.bind(f.write_set_format_zip, "archive_write_set_format_zip");
        // Read after the last bind, so that it covers the lookups above as well.
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
