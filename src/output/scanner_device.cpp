/*
 * Wraps one open SANE handle: it finds options by name, reads and sets their values, and reads a
 * page frame by frame into an image. Every option call goes through FindOption, which walks the
 * option list by name each time. ReadPage runs sane_start, sane_get_parameters and sane_read for
 * each frame, filling a growing buffer. It ends every path through Stopped, which cancels the
 * device and clears Scanning. The frames then go to AssembleScanImage, and the page's resolution
 * is written into the image.
 */
#include "output/scanner_device.h"

#include "lang/lang_admin.h"
#include "output/huge_page_advice.h"
#include "output/image_file_reader.h"
#include "output/sane_status_text.h"
#include "output/scan_image_assembly.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The most one sane_read is asked for, so that a cancel is seen soon.
constexpr SANE_Int kReadBlock = 1 << 20;
// How much a frame of unknown height grows by when it is full.
constexpr qsizetype kGrowBytes = 4 << 20;
// No page has more frames than three colour frames.
constexpr size_t kMostFrames = 3;

// Frames of one colour each come three to a page.
bool IsOneColourFrame(int format) {
    return format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE;
}

int ToInt(SANE_Word word, SANE_Value_Type type) {
    // A fixed-point word is unfixed and rounded to the nearest whole number, halves away from
    // zero, so 150.5 gives 151.
    return type == SANE_TYPE_FIXED ? static_cast<int>(std::lround(SANE_UNFIX(word))) : word;
}

// A page over the program's bound, refused before it is read.
QString PageTooLargeText(const SANE_Parameters& p) {
    // The bound is shown in whole millions, the remainder dropped by integer division.
    return gLangAdmin
        .Text(QStringLiteral("KOM"),
              QStringLiteral("Strona w tej rozdzielczości miałaby %1 × %2 pikseli, a obraz może mieć najwyżej %3 "
                             "megapikseli. Wybierz mniejszą rozdzielczość."))
        .arg(p.pixels_per_line)
        .arg(p.lines)
        .arg(kMaxImagePixels / 1'000'000);
}

}  // namespace

std::unique_ptr<ScannerDevice> ScannerDevice::Open(const QByteArray& name, QString& error) {
    // The session hold is made before sane_open and moved into the device, so the library stays
    // started for as long as the handle is open.
    auto hold = std::make_unique<SaneSession::Hold>(error);
    if (!hold->Ok()) return nullptr;
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.constData(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        // A GOOD status with no handle is reported as an invalid-argument error, so the caller
        // still gets a text.
        error = SaneStatusText(status == SANE_STATUS_GOOD ? SANE_STATUS_INVAL : status);
        return nullptr;
    }
    return std::unique_ptr<ScannerDevice>(new ScannerDevice(std::move(hold), handle, name));
}

ScannerDevice::ScannerDevice(std::unique_ptr<SaneSession::Hold> hold, SANE_Handle handle, QByteArray name)
    : SessionHold(std::move(hold)), Handle(handle), DeviceName(std::move(name)) {}

ScannerDevice::~ScannerDevice() {
    // A page left half read is cancelled before the handle is closed.
    if (Scanning) sane_cancel(Handle);
    sane_close(Handle);
}

SANE_Int ScannerDevice::FindOption(const QByteArray& option, const SANE_Option_Descriptor** descriptor) const {
    *descriptor = nullptr;
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, so the search runs from 1 to count -
    // 1; if that count cannot be read, nothing is found.
    if (sane_control_option(Handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return 0;
    for (SANE_Int number = 1; number < count; ++number) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(Handle, number);
        // The first option with the name wins; descriptors with a null name are skipped.
        if (d && d->name && option == d->name) {
            *descriptor = d;
            return number;
        }
    }
    return 0;
}

bool ScannerDevice::CanSet(const QByteArray& option) const {
    const SANE_Option_Descriptor* d = nullptr;
    // The && chain reads d only after FindOption has returned a nonzero number.
    return FindOption(option, &d) && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

QStringList ScannerDevice::TextChoices(const QByteArray& option) const {
    const SANE_Option_Descriptor* d = nullptr;
    QStringList choices;
    if (!FindOption(option, &d) || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return choices;
    // The backend's list ends with a null pointer.
    for (const SANE_String_Const* text = d->constraint.string_list; text && *text; ++text)
        choices << QString::fromUtf8(*text);
    return choices;
}

std::vector<int> ScannerDevice::ResolutionChoices() const {
    std::vector<int> choices;
    const SANE_Option_Descriptor* d = nullptr;
    // CanSet looked the option up already; the second lookup fetches its descriptor.
    if (!CanSet(SANE_NAME_SCAN_RESOLUTION) || !FindOption(SANE_NAME_SCAN_RESOLUTION, &d)) return choices;
    if (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) return choices;
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = d->constraint.word_list;
        // A word list holds its length in element 0, so the values are list[1] to list[list[0]];
        // for example {3, 150, 300, 600} gives 150, 300 and 600.
        for (SANE_Word i = 1; i <= list[0]; ++i) choices.push_back(ToInt(list[i], d->type));
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const int low = ToInt(d->constraint.range->min, d->type);
        const int high = ToInt(d->constraint.range->max, d->type);
        // A range may allow any dpi, so only these steps are offered; a range from 50 to 600 gives
        // 75, 100, 150, 200, 300, 400 and 600.
        for (int usual : {75, 100, 150, 200, 300, 400, 600, 1200})
            if (usual >= low && usual <= high) choices.push_back(usual);
    }
    const QVariant current = Value(SANE_NAME_SCAN_RESOLUTION);
    // A readable current value is added so that it is among the choices even when it is off the
    // steps; sort and unique then drop the duplicate.
    if (current.isValid()) choices.push_back(static_cast<int>(std::lround(current.toDouble())));
    std::sort(choices.begin(), choices.end());
    choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
    return choices;
}

QVariant ScannerDevice::Value(const QByteArray& option) const {
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int number = FindOption(option, &d);
    // Only options that are active and can be read by software are read.
    if (!number || !SANE_OPTION_IS_ACTIVE(d->cap) || !(d->cap & SANE_CAP_SOFT_DETECT)) return {};
    if (d->type == SANE_TYPE_STRING) {
        // d->size is the buffer the backend may fill, terminator included; the extra zero byte
        // keeps the text terminated even when the backend fills it all.
        QByteArray text(d->size + 1, '\0');
        if (sane_control_option(Handle, number, SANE_ACTION_GET_VALUE, text.data(), nullptr) != SANE_STATUS_GOOD)
            return {};
        return QString::fromUtf8(text.constData());
    }
    if (d->size != sizeof(SANE_Word)) return {};  // a list of values, or a button
    SANE_Word word = 0;
    if (sane_control_option(Handle, number, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD) return {};
    switch (d->type) {
        case SANE_TYPE_BOOL:
            return word != SANE_FALSE;
        case SANE_TYPE_INT:
            return int(word);
        case SANE_TYPE_FIXED:
            return SANE_UNFIX(word);
        default:
            return {};
    }
}

bool ScannerDevice::SetValue(const QByteArray& option, const QVariant& value, QString& error) {
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int number = FindOption(option, &d);
    if (!number || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        error = QStringLiteral("Urządzenie nie pozwala ustawić opcji „%1”.").arg(QString::fromUtf8(option));
        return false;
    }
    SANE_Status status = SANE_STATUS_INVAL;
    if (d->type == SANE_TYPE_STRING) {
        QByteArray text = value.toString().toUtf8();
        // The text and its terminator must fit in d->size; a longer text is not sent and leaves
        // status INVAL. Padding to d->size gives the backend a buffer of the size it declared.
        if (text.size() < d->size) {
            text.resize(d->size, '\0');
            status = sane_control_option(Handle, number, SANE_ACTION_SET_VALUE, text.data(), nullptr);
        }
    } else if (d->size == sizeof(SANE_Word)) {
        SANE_Word word = 0;
        if (d->type == SANE_TYPE_BOOL)
            word = value.toBool() ? SANE_TRUE : SANE_FALSE;
        else if (d->type == SANE_TYPE_INT)
            word = static_cast<SANE_Word>(std::lround(value.toDouble()));
        else if (d->type == SANE_TYPE_FIXED)
            word = SANE_FIX(value.toDouble());
        // Any other type leaves status INVAL, which is reported as the error below.
        if (d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED)
            status = sane_control_option(Handle, number, SANE_ACTION_SET_VALUE, &word, nullptr);
    }
    if (status != SANE_STATUS_GOOD) {
        error = SaneStatusText(status);
        return false;
    }
    return true;
}

ScanPage ScannerDevice::Stopped(ScanPage::Result result, const QString& error) {
    // Every end of a read, success included, comes here, so the device is cancelled once and
    // Scanning is left false.
    if (Scanning) sane_cancel(Handle);
    Scanning = false;
    ScanPage page;
    page.Outcome = result;
    page.Error = error;
    return page;
}

ScanPage ScannerDevice::ReadPage(const std::atomic<bool>& cancel, const Progress& progress) {
    std::vector<ScanFrame> frames;
    // -2 is no value that is ever reported (those run from -1 to 100), so the first progress is
    // always sent.
    int lastPercent = -2;
    for (;;) {
        if (cancel) return Stopped(ScanPage::Result::Cancelled);
        SANE_Status status = sane_start(Handle);
        if (status != SANE_STATUS_GOOD) {
            // A CANCELLED status counts as a cancel only when the flag is set; a device that stops
            // on its own is a failure.
            const bool cancelled = status == SANE_STATUS_CANCELLED && cancel;
            return Stopped(cancelled ? ScanPage::Result::Cancelled : ScanPage::Result::Failed, SaneStatusText(status));
        }
        Scanning = true;
        ScanFrame frame;
        status = sane_get_parameters(Handle, &frame.Parameters);
        if (status != SANE_STATUS_GOOD) return Stopped(ScanPage::Result::Failed, SaneStatusText(status));
        const SANE_Parameters& p = frame.Parameters;
        // The bound is checked against the announced size before any buffer is made; a page of
        // unknown height (lines -1) passes this check.
        if (p.lines > 0 && qint64(p.pixels_per_line) * p.lines > kMaxImagePixels)
            return Stopped(ScanPage::Result::Failed, PageTooLargeText(p));
        // expected is 0 when the height or line width is unknown; 3508 lines of 7440 bytes give 26
        // 099 520.
        const qsizetype expected = p.lines > 0 && p.bytes_per_line > 0 ? qsizetype(p.lines) * p.bytes_per_line : 0;
        const int framesInPage = IsOneColourFrame(FrameFormat(p)) ? 3 : 1;
        // The frame's index places its part within the page: the third colour frame is index 2,
        // and the index never goes past framesInPage - 1.
        const int frameIndex = static_cast<int>(std::min(frames.size(), size_t(framesInPage - 1)));

        qsizetype filled = 0;
        // A known size is allocated once; an unknown one starts at kGrowBytes and grows.
        frame.Data.resize(expected > 0 ? expected : kGrowBytes);
        AdviseHugePages(frame.Data.data(), frame.Data.size());
        for (;;) {
            if (cancel) return Stopped(ScanPage::Result::Cancelled);
            // A device sending more than it announced makes the frame grow;
            // the surplus is cut when the page is put together.
            if (filled == frame.Data.size()) {
                frame.Data.resize(frame.Data.size() + kGrowBytes);
                AdviseHugePages(frame.Data.data() + filled, frame.Data.size() - filled);
            }
            // Each call asks for at most kReadBlock, so the cancel flag is checked between blocks;
            // room is above 0 because a full buffer has just grown.
            const SANE_Int room = static_cast<SANE_Int>(std::min<qsizetype>(frame.Data.size() - filled, kReadBlock));
            SANE_Int length = 0;
            status = sane_read(Handle, reinterpret_cast<SANE_Byte*>(frame.Data.data() + filled), room, &length);
            if (status == SANE_STATUS_EOF) break;
            if (status != SANE_STATUS_GOOD) {
                const bool cancelled = status == SANE_STATUS_CANCELLED && cancel;
                return Stopped(cancelled ? ScanPage::Result::Cancelled : ScanPage::Result::Failed,
                               SaneStatusText(status));
            }
            // A negative length counts as nothing read.
            filled += std::max<SANE_Int>(length, 0);
            // For example, a green frame (index 1 of 3) read halfway gives (100 + 50) / 3 = 50.
            // The part within a frame is capped at 100 when the device sends more than it
            // announced.
            const int percent =
                expected > 0 ? static_cast<int>((frameIndex * 100 + std::min<qsizetype>(filled * 100 / expected, 100)) /
                                                framesInPage)
                             : -1;
            // Progress is sent only on a change, so an unknown height reports -1 once.
            if (progress && percent != lastPercent) progress(percent);
            lastPercent = percent;
        }
        // The buffer is cut to what was read, dropping unused growth.
        frame.Data.resize(filled);
        // p refers into frame, which is moved next, so last_frame is read first.
        const bool last = p.last_frame;
        frames.push_back(std::move(frame));
        if (last) break;
        // A page that is not over after three frames is refused rather than read on.
        if (frames.size() >= kMostFrames) return Stopped(ScanPage::Result::Failed, MismatchedFramesText());
    }
    // The page is complete; the device is told so as the standard asks.
    Stopped(ScanPage::Result::Done);

    ScanPage page;
    // The frames are moved in, so a single-frame page can become the image without a copy.
    page.Image = AssembleScanImage(std::move(frames), page.Error);
    page.Outcome = page.Image.isNull() ? ScanPage::Result::Failed : ScanPage::Result::Done;
    // The resolution is read after the scan, from the settings the device still holds.
    if (page.Outcome == ScanPage::Result::Done) RecordResolution(page.Image);
    return page;
}

void ScannerDevice::RecordResolution(QImage& image) const {
    const auto dotsPerMetre = [&](const char* option) {
        const double dotsPerInch = Value(option).toDouble();
        // There are 0.0254 metres to an inch, so 300 dpi gives 300 / 0.0254 = 11811 dots per
        // metre. A value that cannot be read, or is 0, gives 0.
        return dotsPerInch > 0 ? qRound(dotsPerInch / 0.0254) : 0;
    };
    const int both = dotsPerMetre(SANE_NAME_SCAN_RESOLUTION);
    const int across = dotsPerMetre(SANE_NAME_SCAN_X_RESOLUTION);
    const int down = dotsPerMetre(SANE_NAME_SCAN_Y_RESOLUTION);
    // Separate X and Y resolutions win over the common one; when none can be read, the image keeps
    // its own.
    if (across > 0 || both > 0) image.setDotsPerMeterX(across > 0 ? across : both);
    if (down > 0 || both > 0) image.setDotsPerMeterY(down > 0 ? down : both);
}
