#pragma once

/// The C interface of `brimlet-exif`, the module of ours that holds every call into libexiv2. `ImageMetadata`
/// opens it the first time a picture's metadata is read or copied, so a start never loads libexiv2 (and its
/// thousand-odd symbol bindings). Nothing thrown inside leaves the module.
extern "C" {

/// 1 when the file's metadata holds a location; 0 when it holds none or cannot be read.
int brimlet_exif_has_location(const char* path);
/// Copies the source's metadata into the written file: its location only when `keep_location` is not 0; when
/// `upright` is not 0, the orientation becomes 1 and the stored pixel size goes. A failure leaves the file as
/// written.
void brimlet_exif_copy_metadata(const char* source, const char* written, int keep_location, int upright);
}
