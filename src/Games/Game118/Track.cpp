/*
 * Turns a text of points into a closed, smoothed and centred path with a known length. The
 * constructor does the work in a fixed order: parse, smooth, centre, then measure, so the length
 * belongs to the points the cars really drive. After the last point the path goes on to the first,
 * and that closing segment counts in the length. Driving exactly vLength therefore brings a car
 * back to where it began.
 */
#include "Games/Game118/Track.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Games/Field.hpp"

namespace vyra::game118 {

namespace {
/// The road of the background art, point by point: the start straight heading +x from the
/// middle of the field, up the right side, three chicanes (right, top, left) and a step round the corner button, round the bottom and
/// back up to the hairpin just before the finish.
constexpr std::string_view kTrack =
    "315;494_337;494_475;493_481;493_488;493_495;492_502;490_509;488_515;485_522;481_527;477_533;473_538;468_542;462_546;457_550;450_553;444_555;437_557;430_558;423_558;416_558;384_558;378_556;371_555;364_552;358_549;352_545;347_540;342_535;337_530;333_524;329_519;324_514;319_510;313_507;307_504;300_503;293_502;286_502;279_503;272_504;265_507;258_510;252_514;246_519;241_524;236_530;232_535;228_540;223_545;218_549;213_552;207_555;201_556;194_558;187_558;181_558;149_558;142_557;135_555;128_553;122_551;115_547;109_544;103_539;98_535;92_529;88_524;83_518;80_512;76_505;74_499;72_492;70_485;69_478;69_443;69_436;69_429;71_423;73_416;77_411;81_406;86_401;92_398;98_395;104_394;111_393;118_393;125_391;132_388;139_385;145_381;150_376;155_370;159_364;163_357;165_350;167_343;167_336;167_329;165_323;163_316;159_311;155_306;150_301;145_298;139_295;132_294;125_293;118_293;111_291;104_288;98_285;92_281;86_276;81_270;77_264;73_257;71_250;69_243;69_220;69_213;70_206;71_200;74_194;78_188;82_184;88_180;94_177;100_176;107_175;114_175;194_174;201_173;208_170;214_166;220_162;226_156;230_150;234_144;237_137;238_130;239_100;239_93;240_86;241_80;244_74;248_68;252_64;258_60;264_57;270_56;277_55;284_55;304_55;311_57;318_59;325_63;331_67;336_72;341_78;346_84;349_90;352_97;353_104;354_111;355_118;356_125;359_131;362_136;367_141;372_145;377_149;383_151;390_153;397_153;404_153;411_151;418_149;425_145;431_141;436_136;441_131;446_125;449_118;452_111;453_104;454_97;455_90;456_84;459_78;462_72;466_67;472_63;477_59;483_57;490_55;497_55;504_55;657_55;811_55;818_56;825_58;832_60;838_62;845_66;851_69;857_74;862_78;868_84;872_89;877_95;880_101;884_108;886_114;888_121;890_128;891_135;891_247;891_360;891_367;891_374;889_381;887_388;884_394;880_400;876_405;871_409;865_413;859_416;852_418;845_420;838_420;831_420;771_420;764_419;757_417;751_415;744_412;738_408;732_404;727_399;722_327;646_254;570_249;566_244;561_239;556_234;552_229;547_225;542_220;537_216;532_212;526_208;521_204;515_201;510_198;504_194;498_191;492_188;486_186;479_183;473_190;463_197;464_203;465_209;467_215;468_221;470_227;473_233;475_239;478_245;481_250;484_256;488_261;492_266;496_315;494";

// from_chars takes no leading blanks, hence the trimming. On text that is no number it leaves v
// alone, so the result is 0; anything after a valid number is ignored.
double readNumber(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
} // namespace

std::string_view Track::gameTrack() { return kTrack; }

std::vector<Vec2> Track::parse(std::string_view text)
{
    std::vector<Vec2> points;
    while (!text.empty()) {
        // "10;20_30;40" gives two points. An item without a semicolon is skipped, so a doubled or
        // trailing underscore adds nothing.
        const size_t cut = text.find('_');
        const std::string_view item = text.substr(0, cut);
        const size_t semi = item.find(';');
        if (semi != std::string_view::npos)
            points.push_back({readNumber(item.substr(0, semi)), readNumber(item.substr(semi + 1))});
        // Needed for the last item: npos + 1 wraps to 0, so remove_prefix would take nothing off
        // and the loop would never end.
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return points;
}

void Track::smoothPath(std::vector<Vec2>& path)
{
    const size_t n = path.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 keeps the unsigned index from wrapping below 0 at the first
        // point. For x values 0, 7, 14 the first becomes (42 + 0 + 21) / 7 = 9, and the second
        // already uses that 9. The last point's next is the first one, which is smoothed by then.
        const Vec2 prev = path[(i + n - 1) % n];
        const Vec2 next = path[(i + 1) % n];
        path[i] = {(3 * prev.x + path[i].x + 3 * next.x) / 7, (3 * prev.y + path[i].y + 3 * next.y) / 7};
    }
}

Track::Track(std::string_view text)
{
    vPath = parse(text);
    // Keeps at least one point, so getSpot(0) is valid even for an empty text; the length is then
    // 0.
    if (vPath.empty()) vPath.push_back({field::kWidth / 2, field::kHeight / 2});
    smoothPath(vPath);
    // The box starts at the field's centre, so it includes that point even if the path does not
    // reach it.
    double left = field::kWidth / 2, right = left, top = field::kHeight / 2, bottom = top;
    for (const Vec2& p : vPath) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Makes the margins equal: in a field 610 wide, a path from 69 to 561 shifts by (610 - 561 -
    // 69) / 2 = -10 and leaves 59 on both sides.
    const double dx = (field::kWidth - right - left) / 2;
    const double dy = (field::kHeight - bottom - top) / 2;
    for (Vec2& p : vPath) p = {p.x + dx, p.y + dy};
    vLength = 0;
    for (int i = 0; i < size(); ++i) vLength += std::hypot(nextSpot(i).x - getSpot(i).x, nextSpot(i).y - getSpot(i).y);
}

} // namespace vyra::game118
