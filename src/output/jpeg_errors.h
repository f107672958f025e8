#pragma once

// libjpeg's error manager for the program's JPEG work, writing and reading
// alike. Included by the sources that call libjpeg only.

#include <csetjmp>
#include <cstdio>

// jpeglib.h first: the codes of jerror.h depend on the library's configuration.
#include <jpeglib.h>

#include <jerror.h>

// An error of libjpeg jumps back to the setjmp on Back in the call that
// started the work, so nothing in the frames between may have a destructor;
// no message is ever printed. Of the warnings, those that say the data being
// decoded ends early or is corrupt are noted: the picture then has grey where
// the lost data was. Bytes before a marker that belong to nothing are not
// damage: the picture is whole.
struct JpegErrors {
    JpegErrors() {
        jpeg_std_error(&Manager);
        Manager.error_exit = &JumpBack;
        Manager.emit_message = &Note;
        Manager.output_message = &StayQuiet;
    }
    JpegErrors(const JpegErrors&) = delete;
    JpegErrors& operator=(const JpegErrors&) = delete;

    jpeg_error_mgr Manager{};  // first, so that libjpeg's pointer to it is one to the whole
    std::jmp_buf Back{};
    bool Damaged = false;

private:
    static JpegErrors* Of(j_common_ptr info) { return reinterpret_cast<JpegErrors*>(info->err); }
    static void JumpBack(j_common_ptr info) { std::longjmp(Of(info)->Back, 1); }
    static void StayQuiet(j_common_ptr) {}
    static void Note(j_common_ptr info, int level) {
        if (level >= 0) return;  // a trace message
        switch (info->err->msg_code) {
            case JWRN_JPEG_EOF:        // the file ends in the middle of the picture
            case JWRN_MUST_RESYNC:     // a restart marker lost: the data was skipped to the next
            case JWRN_HIT_MARKER:      // a marker in the middle of a block's data
            case JWRN_HUFF_BAD_CODE:   // data no code table decodes
            case JWRN_ARITH_BAD_CODE:  // the same, in arithmetic coding
                Of(info)->Damaged = true;
                break;
            default:
                break;
        }
        ++info->err->num_warnings;
    }
};
