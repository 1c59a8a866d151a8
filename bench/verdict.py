"""The verdict on a benchmark's goal for the program measured: only a release build's figures meet or miss one; a
program built with a sanitizer times the sanitizer's checks, so it gets no verdict."""

import subprocess


def sanitized(binary):
    """Whether the program loads a sanitizer's runtime, as GCC's -fsanitize builds do."""
    dynamic = subprocess.run(["readelf", "--dynamic", binary], capture_output=True, text=True, check=True).stdout
    return any(f"[lib{kind}san.so" in dynamic for kind in ("a", "t", "ub"))


def verdict(met, binary, passed="met", missed="NOT met"):
    return "no verdict: sanitizer build" if sanitized(binary) else passed if met else missed


def fails(met, binary):
    """Whether the goal counts against the run: missed, by a build that gives verdicts."""
    return not met and not sanitized(binary)
