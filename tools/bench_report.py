#!/usr/bin/env python3
"""Runs the benchmarks and prints one table, each figure beside its reference.

In-process figures come from the Google Benchmark programs in bench/; the
whole-process ones (start-up to the first drawn frame, peak memory) time the
program itself against the smallest SDL program that opens a window and
draws one frame.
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


def run_process(cmd, env=None, repeat=7):
    """Median wall time (ms) and peak resident memory (MiB) of a command."""
    times, peaks = [], []
    for _ in range(repeat):
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        times.append((time.perf_counter() - start) * 1000)
        peaks.append(usage.ru_maxrss / 1024.0)
        if status != 0:
            raise RuntimeError(f"{cmd[0]} exited with {status}")
    return statistics.median(times), max(peaks)


rows = []


def row(what, value, reference="", note=""):
    rows.append((what, value, reference, note))


def fmt_ms(ms):
    return f"{ms:.3f} ms" if ms < 10 else f"{ms:.1f} ms"


def main():
    ptable = os.path.join(BUILD, "ptable")
    floor = os.path.join(BENCH, "bench_sdl_floor")
    data = tempfile.mkdtemp(prefix="ptable-bench-")
    env = dict(os.environ)
    args = ["--scene", "PtableScene", "--frames", "1", "--data-dir", data, "--log", os.path.join(data, "log")]

    t, m = run_process([ptable, "--headless"] + args, env)
    ft, fm = run_process([floor, "--headless"], env)
    row("start-up to first frame, headless", fmt_ms(t), f"SDL floor {fmt_ms(ft)}", f"x{t / ft:.1f}")
    row("peak memory, headless", f"{m:.1f} MiB", f"SDL floor {fm:.1f} MiB", f"+{m - fm:.1f} MiB")

    xvfb = shutil.which("Xvfb")
    if xvfb:
        display = ":97"
        server = subprocess.Popen([xvfb, display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        try:
            xenv = dict(env, DISPLAY=display)
            t, m = run_process([ptable] + args, xenv)
            ft, fm = run_process([floor], xenv)
            row("start-up to first frame, Xvfb window", fmt_ms(t), f"SDL floor {fmt_ms(ft)}", f"x{t / ft:.1f}")
            row("peak memory, Xvfb window", f"{m:.1f} MiB", f"SDL floor {fm:.1f} MiB", f"+{m - fm:.1f} MiB")
        finally:
            server.terminate()
            server.wait()

    frames = run_bench("bench_app_frames")
    for key, label in (("BM_TableViewFrame", "frame, table view 1280x720 (software)"),
                       ("BM_AtomViewFrameOganesson", "frame, atom view oganesson orbiting")):
        if key in frames:
            ms = frames[key]["ms"]
            row(label, fmt_ms(ms), f"60 Hz frame {FRAME_60HZ_MS:.2f} ms", f"{ms / FRAME_60HZ_MS:.0%} of a frame")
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

    shaper = run_bench("bench_arabic_shaper")
    ours = shaper.get("BM_ShapeArabic")
    icu = shaper.get("BM_IcuShapeAndReorder")
    if ours and icu:
        row("Arabic shaper, 118 names + 10 categories", fmt_ms(ours["ms"]), f"ICU {fmt_ms(icu['ms'])}",
            f"x{ours['ms'] / icu['ms']:.2f} of ICU")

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
    widths = [max(len(r[i]) for r in rows + [("figure", "value", "reference", "")]) for i in range(4)]
    print(f"cores: {os.cpu_count()}")
    header = ("figure", "value", "reference", "")
    for r in [header] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    main()
