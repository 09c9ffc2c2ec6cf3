"""Sound: music scores and effect recipes under sound/ rendered into assets/music and assets/sfx.

Sources and what they become (see docs/sound.md for the formats):

  sound/music/NAME.abc        -> music/NAME.mp3   a looping tune, levelled to -20 dBFS RMS
  sound/sfx/PATH/NAME.abc     -> sfx/PATH/NAME.ogg a short score rendered as an effect
  sound/sfx/PATH/NAME.sfx     -> sfx/PATH/NAME.ogg a layered sox recipe
  sound/sfx/PATH/NAME.mp3.sfx -> sfx/PATH/NAME.mp3 (a second suffix picks the output format)

A score is rendered abc2midi -> fluidsynth -> sox -> lame/vorbis. A looping score (every
music file, and an effect score marked "%sfx loop") is cut at the end of its last bar so that
it loops on the bar line; the sound that rings on past that point is folded back onto the
start, so the loop has no click and no gap. Loops are levelled by measurement to -20 dBFS RMS
with no peak above -1 dBFS; the build fails when a finished file misses that. Effects start on
their first audible sample and are peak-normalised.

Renders run in a process pool; an output newer than its source and this file is skipped.
"""
import concurrent.futures
import os
import re
import shlex
import shutil
import struct
import subprocess
import tempfile

from common import AssetError, walk

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
MUSIC_RMS_DB = -20.0
MUSIC_RMS_TOLERANCE_DB = 1.0
MUSIC_PEAK_CEILING_DB = -1.0
# Head-room kept below the ceiling before encoding: lossy encoders overshoot a little.
MUSIC_PEAK_TARGET_DB = -1.8
EFFECT_PEAK_DB = -3.0
# Leading samples quieter than this are cut from effects.
EFFECT_GATE = "-55d"
# Trailing samples quieter than this are cut too: ring-outs end where they fade from hearing.
EFFECT_TAIL_GATE = "-58d"


def build(source, out):
    os.makedirs(os.path.join(out, "music"), exist_ok=True)
    os.makedirs(os.path.join(out, "sfx"), exist_ok=True)
    jobs = plan(source, out)
    if not jobs:
        return
    workers = min(len(jobs), os.cpu_count() or 4)
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        futures = [pool.submit(run_job, j) for j in jobs]
        errors = [f.exception() for f in futures if f.exception() is not None]
    if errors:
        raise AssetError("; ".join(str(e) for e in errors))


def plan(source, out):
    """Every render whose output is missing or older than its source (or this module)."""
    here = os.path.abspath(__file__)
    jobs = []
    for full, rel in walk(os.path.join(source, "sound", "music"), [".abc"]):
        dst = os.path.join(out, "music", os.path.splitext(rel)[0] + ".mp3")
        jobs.append(("music", full, dst))
    for full, rel in walk(os.path.join(source, "sound", "sfx"), [".abc", ".sfx"]):
        stem, kind = os.path.splitext(rel)
        if os.path.splitext(stem)[1] in (".mp3", ".ogg", ".wav"):
            dst = os.path.join(out, "sfx", stem)
        else:
            dst = os.path.join(out, "sfx", stem + ".ogg")
        jobs.append(("score" if kind == ".abc" else "recipe", full, dst))
    return [j for j in jobs if stale(j[2], [j[1], here])]


def stale(dst, sources):
    if not os.path.exists(dst):
        return True
    t = os.path.getmtime(dst)
    return any(os.path.getmtime(s) > t for s in sources)


def run_job(job):
    kind, src, dst = job
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vyra-sound-") as tmp:
        if kind == "music":
            wav = render_loop(src, tmp)
        elif kind == "score":
            opts = score_options(src)
            wav = render_loop(src, tmp) if opts["loop"] else render_effect_score(src, tmp, opts)
        else:
            wav = render_recipe(src, tmp)
        encode(src, wav, dst, tmp)
        if kind == "music" or (kind == "score" and score_options(src)["loop"]):
            check_level(src, dst)


# ---------------------------------------------------------------- running tools

def run(src, args):
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        msg = (r.stderr or r.stdout).strip().splitlines()
        raise AssetError(f"{src}: {args[0]} failed: {msg[-1] if msg else r.returncode}")
    return r


def stats(src, path):
    """(rms dB, peak dB, length s) of a sound file, as sox measures them."""
    r = run(src, ["sox", path, "-n", "stats"])
    text = r.stderr
    def field(name):
        m = re.search(r"^" + re.escape(name) + r"\s+(-?[\d.]+|-inf)", text, re.M)
        if not m:
            raise AssetError(f"{src}: sox stats gave no '{name}'")
        return float("-inf") if m.group(1) == "-inf" else float(m.group(1))
    return field("RMS lev dB"), field("Pk lev dB"), field("Length s")


def encode(src, wav, dst, tmp):
    ext = os.path.splitext(dst)[1]
    part = dst + ".part" + ext
    if ext == ".mp3":
        run(src, ["lame", "--quiet", "--noreplaygain", "-V", "3", wav, part])
    elif ext == ".ogg":
        run(src, ["sox", wav, "-C", "5", part])
    else:
        shutil.copyfile(wav, part)
    os.replace(part, dst)


# ---------------------------------------------------------------- scores

def score_options(src):
    """Lines "%sfx loop", "%sfx peak -6" and "%sfx post <sox effects>" in a score."""
    opts = {"loop": False, "peak": EFFECT_PEAK_DB, "post": []}
    with open(src, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.startswith("%sfx"):
                continue
            words = line[4:].split(None, 1)
            if not words:
                continue
            key, rest = words[0], (words[1].strip() if len(words) > 1 else "")
            if key == "loop":
                opts["loop"] = True
            elif key == "peak":
                opts["peak"] = number(src, n, rest)
            elif key == "post":
                opts["post"] += shlex.split(rest)
            else:
                raise AssetError(f"{src}:{n}: unknown '%sfx {key}'")
    return opts


def synth(src, tmp):
    """The score as a stereo WAV from the General MIDI sound font, and the MIDI length in s."""
    mid = os.path.join(tmp, "score.mid")
    r = run(src, ["abc2midi", src, "-o", mid])
    problems = [l for l in (r.stdout + r.stderr).splitlines() if l.lower().startswith(("error", "warning"))]
    if problems or not os.path.exists(mid):
        raise AssetError(f"{src}: {problems[0] if problems else 'abc2midi wrote no MIDI file'}")
    raw = os.path.join(tmp, "synth.wav")
    run(src, ["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-F", raw, SOUNDFONT, mid])
    return raw, midi_seconds(src, mid)


def render_loop(src, tmp):
    raw, length = synth(src, tmp)
    body = os.path.join(tmp, "body.wav")
    tail = os.path.join(tmp, "tail.wav")
    folded = os.path.join(tmp, "folded.wav")
    run(src, ["sox", raw, "-b", "32", "-e", "floating-point", body, "trim", "0", f"{length:.6f}"])
    _, _, raw_len = stats(src, raw)
    if raw_len > length + 0.01:
        run(src, ["sox", raw, "-b", "32", "-e", "floating-point", tail, "trim", f"{length:.6f}"])
        run(src, ["sox", "-m", "-v", "1", body, "-v", "1", tail, "-b", "32", "-e", "floating-point", folded])
    else:
        shutil.copyfile(body, folded)
    # The folded tail is shorter than the body, so the mix keeps the loop's length exactly.
    run(src, ["sox", folded, "-b", "32", "-e", "floating-point", body, "trim", "0", f"{length:.6f}"])
    return level_loop(src, body, tmp)


def level_loop(src, wav, tmp):
    """Gain to the target RMS, with a limiter so that no peak passes the target ceiling."""
    cur = wav
    for attempt in range(3):
        rms, peak, _ = stats(src, cur)
        if rms == float("-inf"):
            raise AssetError(f"{src}: the score renders silent")
        gain = MUSIC_RMS_DB - rms
        if abs(gain) < 0.25 and peak <= MUSIC_PEAK_TARGET_DB:
            break
        nxt = os.path.join(tmp, f"level{attempt}.wav")
        headroom = -MUSIC_PEAK_TARGET_DB
        # sox's limiter holds peaks at full scale; lowering afterwards keeps them below the ceiling.
        run(src, ["sox", cur, "-b", "16", nxt, "gain", "-l", f"{gain + headroom:.3f}", "gain", f"{-headroom:.3f}"])
        cur = nxt
    out = os.path.join(tmp, "final.wav")
    run(src, ["sox", cur, "-b", "16", out])
    return out


def check_level(src, dst):
    rms, peak, length = stats(src, dst)
    if abs(rms - MUSIC_RMS_DB) > MUSIC_RMS_TOLERANCE_DB or peak > MUSIC_PEAK_CEILING_DB:
        raise AssetError(f"{src}: {os.path.basename(dst)} measures {rms:.1f} dBFS RMS and peak "
                         f"{peak:.1f} dBFS; it must be {MUSIC_RMS_DB:.0f} +- {MUSIC_RMS_TOLERANCE_DB:.0f} "
                         f"RMS with no peak above {MUSIC_PEAK_CEILING_DB:.0f}")
    if "/music/" in dst.replace(os.sep, "/") and not 25.0 <= length <= 45.0:
        raise AssetError(f"{src}: the tune lasts {length:.1f} s; a track lasts 25 to 45 s")


def render_effect_score(src, tmp, opts):
    raw, _ = synth(src, tmp)
    return finish_effect(src, raw, tmp, opts["post"], opts["peak"])


def finish_effect(src, wav, tmp, post, peak):
    """Post effects, then no leading or trailing silence, then the peak level."""
    out = os.path.join(tmp, "effect.wav")
    run(src, ["sox", wav, "-r", str(RATE), "-c", "2", "-b", "16", out, *post,
              "silence", "1", "0", EFFECT_GATE, "reverse", "silence", "1", "0", EFFECT_TAIL_GATE, "reverse",
              "norm", f"{peak}"])
    _, pk, length = stats(src, out)
    if length <= 0.0 or pk == float("-inf"):
        raise AssetError(f"{src}: the effect renders silent")
    return out


# ---------------------------------------------------------------- recipes

def render_recipe(src, tmp):
    """A recipe: lines of 'layer [@SECONDS] EFFECTS', 'post EFFECTS' and 'peak DB'.

    Each layer is made by 'sox -n LAYER.wav EFFECTS' (so it starts with a 'synth' effect),
    delayed by its offset, and the layers are mixed; post effects apply to the mix."""
    layers, post, peak = [], [], EFFECT_PEAK_DB
    with open(src, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            key, _, rest = line.partition(" ")
            try:
                words = shlex.split(rest)
            except ValueError as e:
                raise AssetError(f"{src}:{n}: {e}")
            if key == "layer":
                offset = 0.0
                if words and words[0].startswith("@"):
                    offset = number(src, n, words.pop(0)[1:])
                if not words or words[0] != "synth":
                    raise AssetError(f"{src}:{n}: a layer starts with 'synth'")
                layers.append((n, offset, words))
            elif key == "post":
                post += words
            elif key == "peak":
                peak = number(src, n, rest)
            else:
                raise AssetError(f"{src}:{n}: unknown line '{key}'")
    if not layers:
        raise AssetError(f"{src}: no layer")
    files = []
    for i, (n, offset, words) in enumerate(layers):
        path = os.path.join(tmp, f"layer{i}.wav")
        pad = ["pad", f"{offset}"] if offset > 0 else []
        r = subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "2", "-b", "32", "-e", "floating-point",
                            path, *words, *pad], capture_output=True, text=True)
        if r.returncode != 0:
            raise AssetError(f"{src}:{n}: sox: {r.stderr.strip().splitlines()[-1] if r.stderr.strip() else 'failed'}")
        files.append(path)
    mixed = os.path.join(tmp, "mix.wav")
    if len(files) == 1:
        shutil.copyfile(files[0], mixed)
    else:
        run(src, ["sox", "-m", *files, "-b", "32", "-e", "floating-point", mixed])
    return finish_effect(src, mixed, tmp, post, peak)


def number(src, n, text):
    try:
        return float(text)
    except ValueError:
        raise AssetError(f"{src}:{n}: '{text}' is not a number")


# ---------------------------------------------------------------- MIDI length

def midi_seconds(src, path):
    """The score's length: its end of track, rounded down to a sixteenth note (abc2midi ends
    its tracks a few ticks after the last bar line)."""
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise AssetError(f"{src}: abc2midi wrote no MIDI file")
    hlen, _, ntrk, div = struct.unpack(">IHHH", data[4:14])
    if div & 0x8000:
        raise AssetError(f"{src}: MIDI time code division is not supported")
    pos, tempos, end_tick = 8 + hlen, [], 0

    def varlen(p):
        v = 0
        while True:
            b = data[p]
            p += 1
            v = (v << 7) | (b & 0x7F)
            if b < 0x80:
                return v, p

    for _ in range(ntrk):
        tlen = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, stop, tick, status = pos + 8, pos + 8 + tlen, 0, 0
        while p < stop:
            delta, p = varlen(p)
            tick += delta
            if data[p] >= 0x80:
                status = data[p]
                p += 1
            if status == 0xFF:
                mtype = data[p]
                ln, p = varlen(p + 1)
                if mtype == 0x51:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                elif mtype == 0x2F:
                    end_tick = max(end_tick, tick)
                p += ln
            elif status in (0xF0, 0xF7):
                ln, p = varlen(p)
                p += ln
            else:
                p += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        pos = stop
    end_tick -= end_tick % (div // 4)
    sec, last, usec = 0.0, 0, 500000
    for t, u in sorted(tempos):
        if t >= end_tick:
            break
        sec += (t - last) * usec / 1e6 / div
        last, usec = t, u
    return sec + (end_tick - last) * usec / 1e6 / div
