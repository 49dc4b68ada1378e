#!/usr/bin/env python3
"""Synthesizes the narration clips from content/narration/clips_*.tsv.

    python3 tools/gen_clips.py --out build/resources

Each clip becomes <out>/<clip path>.ogg (mono Ogg Opus, 24000 Hz). A
manifest per text file, <out>/sounds/.<name>.manifest, remembers a hash of
each clip's text and synthesis settings, so a rerun only synthesizes clips
whose text or settings changed, and deletes clips that left the texts.
espeak-ng's Arabic output varies from run to run, so clips are never
compared by their bytes, only by what they were made from.

When everything is in place, <out>/sounds/clips.stamp is touched; the build
uses it as the output of this step.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time

from language_tables import read_languages
from opus_clip import wav_to_opus

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SRC = os.path.join(HERE, "..", "content", "narration")

PAUSE = "[pause]"
PAUSE_SECONDS = "0.25"
RATE = "24000"  # an Opus rate; espeak-ng's own 22050 Hz is not one

# Each language's espeak-ng options, from the language table. Its speeds are
# slower than espeak-ng's default of 175 words a minute: the listeners are
# learners, and the Arabic voice slurs long words at full speed.
VOICES = {language["code"]: language["voice"] for language in read_languages()}

# Trim espeak-ng's own leading and trailing silence so clips played back to
# back read as one sentence, then pad the end again: the player moves on up
# to two tenths of a second before a clip's end, which would clip the last
# sound of a word.
SOX_EFFECTS = ["silence", "1", "0.02", "-50d", "reverse", "silence", "1", "0.02", "-50d",
               "reverse", "pad", "0.02", "0.25", "rate", RATE]
WAV_OPTIONS = ["-t", "wav", "-b", "16", "-c", "1"]
# Opus at about 16 kbit/s (18 with the container): speech keeps its formants
# and its hiss above 4 kHz (compared by spectrogram and sox stat with the
# earlier Vorbis quality 3 at about 45 kbit/s), and the 1,234 clips take
# 10.5 MB instead of 28.
OPUS_LEVEL = 0.96

# Bump when the synthesis pipeline changes in a way the texts do not show.
PIPELINE = "2"


def read_texts(path):
    """Returns (voice, [(clip, text)]) of one clips_*.tsv file."""
    voice = None
    clips = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if line.startswith("# voice="):
                voice = line[len("# voice="):].strip()
                continue
            if not line.strip() or line.startswith("#"):
                continue
            clip, sep, text = line.partition("\t")
            if not sep or not clip or not text.strip():
                raise SystemExit(f"{path}:{number}: expected '<clip path>\\t<text>'")
            if clip.startswith("/") or ".." in clip.split("/"):
                raise SystemExit(f"{path}:{number}: clip path must stay under the resources")
            clips.append((clip, text))
    if voice not in VOICES:
        raise SystemExit(f"{path}: first line must be '# voice=' one of {sorted(VOICES)}")
    seen = set()
    for clip, _ in clips:
        if clip in seen:
            raise SystemExit(f"{path}: clip {clip} is listed twice")
        seen.add(clip)
    return voice, clips


def clip_hash(voice, text):
    recipe = [PIPELINE, text] if text == PAUSE else [PIPELINE, text, *VOICES[voice]]
    recipe += SOX_EFFECTS + WAV_OPTIONS + ["opus", str(OPUS_LEVEL)]
    return hashlib.sha256("\x1f".join(recipe).encode("utf-8")).hexdigest()


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, **kwargs)
    if result.returncode != 0:
        err = result.stderr.decode("utf-8", "replace").strip()
        raise RuntimeError(f"{cmd[0]} failed ({result.returncode}): {err}")


def synthesize(voice, text, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    partial = target + ".part"
    with tempfile.TemporaryDirectory(prefix="clip") as tmp:
        clip_wav = os.path.join(tmp, "clip.wav")
        if text == PAUSE:
            run(["sox", "-n", "-r", RATE, *WAV_OPTIONS, clip_wav, "trim", "0", PAUSE_SECONDS])
        else:
            wav = os.path.join(tmp, "speech.wav")
            # The text goes in on stdin, as UTF-8, so no locale or leading
            # dash can change how it is read.
            run(["espeak-ng", "-b", "1", *VOICES[voice], "-w", wav, "--stdin"],
                input=text.encode("utf-8"))
            run(["sox", wav, *WAV_OPTIONS, clip_wav, *SOX_EFFECTS])
        wav_to_opus(clip_wav, partial, OPUS_LEVEL)
    if os.path.getsize(partial) == 0:
        raise RuntimeError(f"empty clip for {target}")
    os.replace(partial, target)


def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def save_manifest(path, manifest):
    with open(path + ".part", "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, sort_keys=True, indent=0)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the resource folder")
    parser.add_argument("--src", default=DEFAULT_SRC, help="folder of clips_*.tsv")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    started = time.monotonic()
    sounds_dir = os.path.join(args.out, "sounds")
    os.makedirs(sounds_dir, exist_ok=True)
    sources = sorted(n for n in os.listdir(args.src)
                     if n.startswith("clips_") and n.endswith(".tsv"))
    if not sources:
        raise SystemExit(f"no clips_*.tsv in {args.src}")

    work = []  # (manifest key, voice, clip, text, hash)
    manifests = {}
    owner = {}
    for name in sources:
        voice, clips = read_texts(os.path.join(args.src, name))
        manifest_path = os.path.join(sounds_dir, f".{name[:-4]}.manifest")
        old = load_manifest(manifest_path)
        new = {}
        for clip, text in clips:
            if clip in owner:
                raise SystemExit(f"clip {clip} is listed in {owner[clip]} and {name}")
            owner[clip] = name
            digest = clip_hash(voice, text)
            target = os.path.join(args.out, clip + ".ogg")
            if old.get(clip) == digest and os.path.isfile(target) \
                    and os.path.getsize(target) > 0:
                new[clip] = digest
            else:
                work.append((manifest_path, voice, clip, text, digest))
        manifests[manifest_path] = (old, new)

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(synthesize, voice, text, os.path.join(args.out, clip + ".ogg")):
                   (manifest_path, clip, digest)
                   for manifest_path, voice, clip, text, digest in work}
        for future in concurrent.futures.as_completed(futures):
            manifest_path, clip, digest = futures[future]
            try:
                future.result()
                manifests[manifest_path][1][clip] = digest
            except Exception as error:  # one bad clip must not lose the others
                failures.append(f"{clip}: {error}")

    removed = 0
    for manifest_path, (old, new) in manifests.items():
        for clip in old.keys() - owner.keys():
            try:
                os.remove(os.path.join(args.out, clip + ".ogg"))
                removed += 1
            except FileNotFoundError:
                pass
        save_manifest(manifest_path, new)

    elapsed = time.monotonic() - started
    print(f"gen_clips: {len(owner)} clips, {len(work) - len(failures)} synthesized, "
          f"{removed} removed, {len(failures)} failed, {elapsed:.1f} s")
    if failures:
        for failure in sorted(failures):
            print("gen_clips: " + failure, file=sys.stderr)
        return 1
    with open(os.path.join(sounds_dir, "clips.stamp"), "w", encoding="utf-8") as f:
        f.write(f"{len(owner)} clips\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
