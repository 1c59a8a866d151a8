#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace skerrow {

/// The functions of libarchive that `ZipArchives` calls, loaded at the first archive packed or unpacked: it brings
/// its compressors, a cryptography library and an XML parser that a start never needs.
struct ArchiveLibrary {
    static constexpr const char* soname = "libarchive.so.13";

    decltype(&archive_entry_filetype) entry_filetype = nullptr;
    decltype(&archive_entry_free) entry_free = nullptr;
    decltype(&archive_entry_hardlink) entry_hardlink = nullptr;
    decltype(&archive_entry_new) entry_new = nullptr;
    decltype(&archive_entry_pathname) entry_pathname = nullptr;
    decltype(&archive_entry_perm) entry_perm = nullptr;
    decltype(&archive_entry_set_filetype) entry_set_filetype = nullptr;
    decltype(&archive_entry_set_gid) entry_set_gid = nullptr;
    decltype(&archive_entry_set_mtime) entry_set_mtime = nullptr;
    decltype(&archive_entry_set_pathname) entry_set_pathname = nullptr;
    decltype(&archive_entry_set_perm) entry_set_perm = nullptr;
    decltype(&archive_entry_set_size) entry_set_size = nullptr;
    decltype(&archive_entry_set_symlink) entry_set_symlink = nullptr;
    decltype(&archive_entry_set_uid) entry_set_uid = nullptr;
    decltype(&archive_entry_symlink) entry_symlink = nullptr;
    decltype(&archive_error_string) error_string = nullptr;
    decltype(&archive_filter_bytes) filter_bytes = nullptr;
    decltype(&archive_read_data_block) read_data_block = nullptr;
    decltype(&archive_read_free) read_free = nullptr;
    decltype(&archive_read_new) read_new = nullptr;
    decltype(&archive_read_next_header) read_next_header = nullptr;
    decltype(&archive_read_open_filename) read_open_filename = nullptr;
    decltype(&archive_read_support_format_zip) read_support_format_zip = nullptr;
    decltype(&archive_write_close) write_close = nullptr;
    decltype(&archive_write_data) write_data = nullptr;
    decltype(&archive_write_data_block) write_data_block = nullptr;
    decltype(&archive_write_disk_new) write_disk_new = nullptr;
    decltype(&archive_write_disk_set_options) write_disk_set_options = nullptr;
    decltype(&archive_write_finish_entry) write_finish_entry = nullptr;
    decltype(&archive_write_free) write_free = nullptr;
    decltype(&archive_write_header) write_header = nullptr;
    decltype(&archive_write_new) write_new = nullptr;
    decltype(&archive_write_open_fd) write_open_fd = nullptr;
    decltype(&archive_write_set_format_zip) write_set_format_zip = nullptr;
    /// Empty when every function above was found; else why no archive can be packed or unpacked.
    std::string error;

    /// Loaded once, on the first call, from any thread.
    static const ArchiveLibrary& get();
};

}  // namespace skerrow
