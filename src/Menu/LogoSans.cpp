/*
 * Renders a two-line, coloured logo from a comma-separated request and hands the finished picture
 * to a callback. One job runs at a time through three stages: start queues a bitmap for each
 * letter, layOut arranges them and converts the whole group, and finish delivers the result and
 * starts the next waiting job. The stages are linked by conversion callbacks and share vJob,
 * vRequest, vLetters and vLines, so a new job must not start before finish has released them.
 */
#include "Menu/LogoSans.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "Global.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/display/Filters.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/Utf8.hpp"

namespace vyra {

namespace {

// Scaled by the request's blur, this is twice the blur of the letter's glow (4 * b), which leaves
// the glow room inside the letter's bitmap.
constexpr double kLetterMargin = 8;
constexpr double kLogoMargin = 28;
constexpr int kHighQuality = 3;

std::vector<std::string> split(const std::string& text, char sep)
{
    // Starting with one empty field means that empty text gives one field and "a,,b" gives three,
    // so positions are kept.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

/// The characters of a line (whole characters, never half of a pair).
std::vector<std::string> letters(const std::string& line)
{
    const std::string text = utf8::valid(line);
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // At least one byte is taken each time, so the loop moves on even if no sequence length is
        // reported.
        size_t n = std::max<size_t>(1, utf8::sequenceAt(text, i));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

/// A field as a number, or nothing when it does not read as one.
bool readNumber(const std::string& s, double& v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole field must be used up, so "2x" is refused, as are infinity and NaN. v may be
    // written even on failure; callers use it only after true.
    return end && *end == 0 && std::isfinite(v);
}

std::shared_ptr<TextField> letterField(const std::string& text, double size)
{
    auto f = std::make_shared<TextField>();
    TextFormat fmt;
    fmt.font = "_sans";
    fmt.size = size;
    fmt.color = 0xFFFFFF;
    fmt.align = TextAlign::Center;
    f->setFormat(fmt);
    if (Global::vLang) f->setLanguage(Global::vLang->vCur);
    f->setAutoSize(AutoSize::Center);
    f->setText(text);
    return f;
}

Filter dropShadow(double distance, double angle, uint32_t color, double alpha, double blur, bool inner)
{
    Filter f;
    f.kind = Filter::Kind::DropShadow;
    f.distance = distance;
    f.angle = angle;
    f.color = color;
    f.alpha = alpha;
    f.blurX = f.blurY = blur;
    f.strength = 1;
    f.inner = inner;
    f.quality = kHighQuality;
    return f;
}

Filter glow(uint32_t color, double blur, double strength)
{
    Filter f;
    f.kind = Filter::Kind::Glow;
    f.color = color;
    f.alpha = 1;
    f.blurX = f.blurY = blur;
    f.strength = strength;
    f.quality = kHighQuality;
    return f;
}

} // namespace

LogoSans::Request LogoSans::parse(const std::string& text)
{
    Request r;
    const auto fields = split(text, ',');
    r.line1 = letters(fields.size() > 0 ? fields[0] : "");
    r.line2 = letters(fields.size() > 1 ? fields[1] : "");
    double v;
    if (fields.size() > 2 && readNumber(fields[2], v) && v > 0) r.scale = v;
    double blur = 1;
    if (fields.size() > 3 && readNumber(fields[3], v) && v >= 0) blur = v;
    r.blur = blur * r.scale;
    if (fields.size() > 4) r.arc = !(fields[4] == "false" || fields[4] == "0");
    return r;
}

std::vector<double> LogoSans::letterAngles(const std::vector<double>& widths, double scale)
{
    std::vector<double> out(widths.size(), 0);
    double along = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i == 0) {
            along = widths[0] / 2;
            continue;
        }
        // along runs from the first letter's centre to the previous letter's right edge, so adding
        // half a width reaches this letter's centre. Widths 10, 20, 10 give distances 0, 15, 30.
        // Dividing by scale keeps the angles equal at any size, as widths grow with the font.
        out[i] = (along + widths[i] / 2) * kAngleFactor / scale;
        along += widths[i];
    }
    return out;
}

// The first letter is at 0, so turning the line back by half the last angle centres it: 0 to 30
// becomes -15 to 15.
double LogoSans::lineTurn(const std::vector<double>& angles) { return angles.empty() ? 0 : angles.back() / 2; }

LogoSans& LogoSans::getInstance()
{
    // Owned by a shared_ptr because start and layOut call shared_from_this.
    static std::shared_ptr<LogoSans> one = std::make_shared<LogoSans>();
    return *one;
}

void LogoSans::createLogoSans(const std::string& text, double resolution, Callback callback)
{
    Job job{text, resolution, std::move(callback)};
    // Waiting jobs are served in the order they came, from finish.
    if (vBusy) {
        vWaiting.push_back(std::move(job));
        return;
    }
    start(std::move(job));
}

void LogoSans::start(Job job)
{
    vBusy = true;
    vJob = std::move(job);
    vRequest = parse(vJob.text);
    const double s = vRequest.scale, b = vRequest.blur;

    removeChildren();
    vGroup = Sprite::make();
    for (int l = 0; l < 2; ++l) {
        vLines[l] = Sprite::make();
        vGroup->addChild(vLines[l]);
        vLetters[l].clear();
    }
    addChild(vGroup);

    const double size = kFontSize * s;
    // A dot is measured to get the advance of a space and the height of a text line.
    auto dot = letterField(".", size);
    const double space = dot->textWidth(), h = dot->textHeight();

    auto queue = kit::mcToBitmapQueue::create();
    const std::vector<std::string>* lines[2] = {&vRequest.line1, &vRequest.line2};
    // The second line runs on a circle one text height smaller, which places it under the first.
    const double radius[2] = {kRadius * s, kRadius * s - h};
    for (int l = 0; l < 2; ++l) {
        const auto& line = *lines[l];
        for (size_t i = 0; i < line.size(); ++i) {
            auto holder = Sprite::make();
            auto field = letterField(line[i], size);
            field->setX(-field->textWidth() / 2);
            // The letter is centred above the holder's origin at the line's radius, so rotating
            // its clip about that origin later moves it along the arc.
            field->setY(-radius[l] - field->textHeight() / 2);
            if (b > 0) field->filters = {glow(0xFFFFFF, 4 * b, 32)};
            const uint32_t c = kColors[i % 5];
            // Zero multipliers with the colour as offsets replace the white of text and glow while
            // alpha stays: 0x3366CC becomes 51, 102, 204.
            field->colorTransform = ColorTransform{0, 0, 0, 1, double((c >> 16) & 0xFF), double((c >> 8) & 0xFF),
                                                   double(c & 0xFF), 0};
            holder->addChild(field);
            vLetters[l].push_back(
                kit::convertClip(holder, vJob.resolution, queue, {.frames = 1, .margin = kLetterMargin * b}));
        }
    }
    vSpaceWidth = space;
    std::weak_ptr<LogoSans> self = std::static_pointer_cast<LogoSans>(shared_from_this());
    // layOut needs the widths of the converted letters, so it waits for the queue to end. The weak
    // pointer keeps the callback from prolonging this object's life.
    queue->startConversion(vScope.guard(std::function<void()>([self] {
        if (auto me = self.lock()) me->layOut();
    })));
}

void LogoSans::layOut()
{
    const double s = vRequest.scale;
    const double space = vSpaceWidth;
    const std::vector<std::string>* lines[2] = {&vRequest.line1, &vRequest.line2};
    for (int l = 0; l < 2; ++l) {
        std::vector<double> widths;
        std::vector<std::shared_ptr<kit::bitmapClip>> players;
        for (size_t i = 0; i < vLetters[l].size(); ++i) {
            auto p = kit::bitmapClip::create(vLetters[l][i]);
            vLines[l]->addChild(p);
            const bool isSpace = (*lines[l])[i] == " ";
            // A space has no ink to measure, so the dot's width stands in for it.
            widths.push_back(isSpace ? space : p->width());
            players.push_back(p);
        }
        const auto angles = vRequest.arc ? letterAngles(widths, s) : std::vector<double>(widths.size(), 0);
        for (size_t i = 0; i < players.size(); ++i) players[i]->setRotation(angles[i]);
        vLines[l]->setRotation(-lineTurn(angles));
    }
    // Two inner shadows from opposite angles light one edge of the letters and shade the other; an
    // outer shadow, a black rim and a white rim follow. Their sizes are fixed and do not follow
    // the request's scale.
    vGroup->filters = {dropShadow(3, 45, 0xFFFFFF, 1, 3, true), dropShadow(3, 225, 0x000000, 0.25, 3, true),
                       dropShadow(9, 45, 0x000000, 1, 3, false), glow(0x000000, 6, 32), glow(0xFFFFFF, 8, 32)};
    const Rect bounds = vGroup->getBounds(this);
    // Moves the centre of the bounds to the origin: x -100 with width 240 has its centre at 20, so
    // the group shifts by -20.
    vGroup->setPosition(vGroup->x() - (bounds.x + bounds.w / 2), vGroup->y() - (bounds.y + bounds.h / 2));

    std::weak_ptr<LogoSans> self = std::static_pointer_cast<LogoSans>(shared_from_this());
    vResult = kit::convertClip(self.lock(), vJob.resolution, std::function<void()>([self] {
                                   if (auto me = self.lock()) me->finish();
                               }),
                               {.frames = 1, .margin = kLogoMargin});
}

void LogoSans::finish()
{
    removeChildren();
    vGroup.reset();
    for (int l = 0; l < 2; ++l) {
        // The letter bitmaps are already drawn into the finished picture and can be released here.
        for (auto& c : vLetters[l])
            if (c) c->destroyAll();
        vLetters[l].clear();
        vLines[l].reset();
    }
    // Result and callback move into locals and vBusy is cleared before the call, because the
    // callback may request another logo, which starts at once and overwrites vJob.
    auto result = std::exchange(vResult, nullptr);
    auto callback = std::exchange(vJob.callback, nullptr);
    vBusy = false;
    if (callback) callback(result);
    else if (result) result->destroyAll();
    // vBusy is tested again because a job started inside the callback now owns the shared state;
    // the waiting ones then stay queued until it finishes.
    if (!vBusy && !vWaiting.empty()) {
        Job next = std::move(vWaiting.front());
        vWaiting.erase(vWaiting.begin());
        start(std::move(next));
    }
}

} // namespace vyra
