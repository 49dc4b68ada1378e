#!/usr/bin/env python3
"""Runs the benchmarks and prints one table, each figure beside its reference.

In-process figures come from the Google Benchmark programs in bench/; the
whole-process ones (start-up to the first drawn frame, peak memory) time the
program itself against the smallest SDL programs that draw one frame
(bench/floor: a window or an offscreen surface, and the same with SDL_ttf
drawing a line of DejaVu Sans), run in turn with ptable in the same rounds.
The first table holds the figures that have a target: each ratio to its
floor, the limit it should stay under, and whether it does on this machine.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
BENCH = os.path.join(BUILD, "bench")
FRAME_60HZ_MS = 1000.0 / 60.0


def run_bench(name, filt=None):
    exe = os.path.join(BENCH, name)
    if not os.path.exists(exe):
        return {}
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [exe, "--benchmark_out=" + out.name, "--benchmark_out_format=json",
               "--benchmark_min_time=0.3"]
        if filt:
            cmd.append("--benchmark_filter=" + filt)
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        report = json.load(open(out.name))
    result = {}
    for b in report["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        result[b["name"]] = dict(b, ms=b["real_time"] * scale)
    return result


def run_bench_rounds(name, rounds=5):
    """The median of each benchmark over several runs of its program.

    A comparison inside one program run can be thrown by a moment of load
    on whichever side happened to run then; in turn, round after round, both
    sides see the same machine."""
    runs = [run_bench(name) for _ in range(rounds)]
    result = {}
    for key in runs[0]:
        values = sorted(r[key]["ms"] for r in runs if key in r)
        result[key] = dict(runs[0][key], ms=values[len(values) // 2])
    return result


def run_processes(cmds, repeat=9):
    """Median wall time (ms) and peak resident memory (MiB) of each command.

    The commands run in turn, round after round, so a change in the machine's
    load shows in all of them alike and the ratios between them stay fair."""
    times = [[] for _ in cmds]
    peaks = [[] for _ in cmds]
    for _ in range(repeat):
        for i, (cmd, env) in enumerate(cmds):
            start = time.perf_counter()
            p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            _, status, usage = os.wait4(p.pid, 0)
            times[i].append((time.perf_counter() - start) * 1000)
            peaks[i].append(usage.ru_maxrss / 1024.0)
            if status != 0:
                raise RuntimeError(f"{cmd[0]} exited with {status}")
    return [(statistics.median(t), max(m)) for t, m in zip(times, peaks)]


rows = []
goals = []


def row(what, value, reference="", note=""):
    rows.append((what, value, reference, note))


def goal(what, value, reference, ratio, limit, unit="x"):
    """A figure with a target: its ratio to the floor must stay at or under `limit`."""
    held = ratio <= limit
    shown = f"{ratio:.0%}" if unit == "%" else f"x{ratio:.2f}"
    wanted = f"{limit:.0%}" if unit == "%" else f"x{limit:.2f}"
    goals.append((what, value, reference, shown, f"<= {wanted}", "holds" if held else "MISSED"))


def fmt_ms(ms):
    return f"{ms:.3f} ms" if ms < 10 else f"{ms:.1f} ms"


def clip_bytes():
    total, count = 0, 0
    for root, _, files in os.walk(os.path.join(BUILD, "resources", "sounds")):
        for f in files:
            if f.endswith((".ogg", ".opus", ".wav", ".mp3")):
                total += os.path.getsize(os.path.join(root, f))
                count += 1
    return total, count


def print_table(header, table):
    widths = [max(len(r[i]) for r in table + [header]) for i in range(len(header))]
    for r in [header] + table:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


def main():
    ptable = os.path.join(BUILD, "ptable")
    floor = os.path.join(BENCH, "bench_sdl_floor")
    ttf_floor = [os.path.join(BENCH, "bench_sdl_ttf_floor"), "--font",
                 os.path.join(BUILD, "resources", "fonts", "DejaVuSans.ttf")]
    data = tempfile.mkdtemp(prefix="ptable-bench-")
    env = dict(os.environ)
    args = ["--scene", "PtableScene", "--frames", "1", "--data-dir", data, "--log", os.path.join(data, "log")]

    # A headless run lasts some 30 ms, and this machine's own moments move a
    # median of a few rounds by a tenth: many rounds cost little and hold it.
    (t, m), (tt, tm), (ft, fm) = run_processes(
        [([ptable, "--headless"] + args, env), (ttf_floor + ["--headless"], env),
         ([floor, "--headless"], env)], repeat=41)
    goal("start-up to first frame, headless, PtableScene", fmt_ms(t), f"SDL + SDL_ttf floor {fmt_ms(tt)}",
         t / tt, 1.25)
    goal("peak memory, headless", f"{m:.1f} MiB", f"SDL floor {fm:.1f} MiB", m / fm, 1.5)
    row("start-up, headless, against the plain SDL floor", fmt_ms(t), f"SDL floor {fmt_ms(ft)}", f"x{t / ft:.2f}")
    row("peak memory, headless, against the SDL + SDL_ttf floor", f"{m:.1f} MiB", f"{tm:.1f} MiB",
        f"x{m / tm:.2f}")

    xvfb = shutil.which("Xvfb")
    if xvfb:
        display = f":{97 + os.getpid() % 100}"
        server = subprocess.Popen([xvfb, display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        try:
            xenv = dict(env, DISPLAY=display)
            # Xvfb offers no direct rendering, so ptable draws the window in
            # software; with GL asked for by name it goes through the same
            # software GL driver as the floor does.
            genv = dict(xenv, SDL_RENDER_DRIVER="opengl")
            (t, m), (ft, fm), (gt, gm) = run_processes(
                [([ptable] + args, xenv), ([floor], xenv), ([ptable] + args, genv)], repeat=25)
            goal("start-up to first frame, Xvfb window", fmt_ms(t), f"SDL window floor {fmt_ms(ft)}", t / ft, 1.25)
            row("peak memory, Xvfb window", f"{m:.1f} MiB", f"SDL floor {fm:.1f} MiB", f"x{m / fm:.2f}")
            row("start-up, Xvfb window, GL renderer asked for", fmt_ms(gt), f"SDL window floor {fmt_ms(ft)}",
                f"x{gt / ft:.2f}")
            row("peak memory, Xvfb window, GL renderer asked for", f"{gm:.1f} MiB", f"SDL floor {fm:.1f} MiB",
                f"x{gm / fm:.2f}")
        finally:
            server.terminate()
            server.wait()

    frames = run_bench("bench_app_frames")
    frame_goals = (("BM_TableViewFrame", "frame, table view 1280x720, nothing changing", 0.03),
                   ("BM_TableViewFrameChanging", "frame, table view 1280x720, a cell pressed and let go", 0.09),
                   ("BM_AtomViewFrameOganesson", "frame, atom view oganesson orbiting", 0.08))
    for key, label, limit in frame_goals:
        if key in frames:
            ms = frames[key]["ms"]
            goal(label, fmt_ms(ms), f"60 Hz frame {FRAME_60HZ_MS:.2f} ms", ms / FRAME_60HZ_MS, limit, "%")
    shaper = run_bench_rounds("bench_arabic_shaper")
    ours = shaper.get("BM_ShapeArabic")
    icu = shaper.get("BM_IcuShapeAndReorder")
    if ours and icu:
        goal("Arabic shaping, 118 names + 10 categories", fmt_ms(ours["ms"]), f"ICU {fmt_ms(icu['ms'])}",
             ours["ms"] / icu["ms"], 0.7)
    size, count = clip_bytes()
    if count:
        mb = size / 1e6
        goal(f"narration clips on disk ({count} clips)", f"{mb:.1f} MB", "12 MB", mb / 12, 1.0)

    if "BM_CahnegAtomEveryElement" in frames:
        ms = frames["BM_CahnegAtomEveryElement"]["ms"]
        row("CahnegAtom, every element in turn (with narration start)", fmt_ms(ms / 118) + " each",
            f"60 Hz frame {FRAME_60HZ_MS:.2f} ms", f"{fmt_ms(ms)} for all 118")

    atom = run_bench("bench_atom_changer")
    for key, b in atom.items():
        row(f"atom: {key}", fmt_ms(b["ms"]))
    grid = run_bench("bench_table_grid")
    for key, b in grid.items():
        row(f"table: {key}", fmt_ms(b["ms"]))
    narration = run_bench("bench_narration_start")
    for key, b in narration.items():
        row(f"narration: {key}", fmt_ms(b["ms"]), f"60 Hz frame {FRAME_60HZ_MS:.2f} ms")

    core = run_bench("bench_engine_core")
    for key, b in core.items():
        if key.startswith("BM_FrameScaling/"):
            n = int(key.split("/")[1])
            row(f"engine frame, {n} objects (half with a per-frame hook)", fmt_ms(b["ms"]), "",
                f"{b['ms'] * 1e6 / n:.1f} ns per object")
        else:
            row(f"engine: {key}", fmt_ms(b["ms"]))

    render = run_bench("bench_render_frame")
    for key, b in render.items():
        row(f"render: {key}", fmt_ms(b["ms"]), f"60 Hz frame {FRAME_60HZ_MS:.2f} ms",
            f"{b['ms'] / FRAME_60HZ_MS:.0%} of a frame")

    shutil.rmtree(data, ignore_errors=True)
    print(f"cores: {os.cpu_count()}")
    print_table(("target", "value", "floor", "ratio", "limit", ""), goals)
    print()
    print_table(("figure", "value", "reference", ""), rows)


if __name__ == "__main__":
    main()
