#!/usr/bin/env python3
"""Synthesises the default soft studio environment (equirectangular Radiance HDR) and turns it
into the IBL and skybox KTX files with cmgen.

    make_studio_environment.py OUT_DIR [--cmgen /usr/bin/cmgen] [--size 256]

Bright ceiling, two soft boxes, a neutral grey floor and a gentle horizon band.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 1024, 512


def radiance(direction):
    x, y, z = direction
    if y >= 0.0:
        # Walls fade into a bright ceiling.
        wall = 0.35 + 0.9 * y
        c = [wall, wall, wall * 1.03]
        if y > 0.75:
            c = [v + 2.5 * (y - 0.75) / 0.25 for v in c]
        # Two soft boxes, left-front and right-back, raised 35 degrees.
        for az, strength in ((math.radians(-50.0), 6.0), (math.radians(140.0), 3.5)):
            bx, by, bz = math.cos(math.radians(35)) * math.sin(az), math.sin(math.radians(35)), math.cos(math.radians(35)) * math.cos(az)
            d = x * bx + y * by + z * bz
            if d > 0.96:
                k = min(1.0, (d - 0.96) / 0.02)
                c = [v + strength * k for v in c]
        return c
    # Grey floor, a touch darker far below.
    floor = 0.22 + 0.08 * (1.0 + y)
    return [floor, floor, floor]


def rgbe(c):
    m = max(c)
    if m < 1e-32:
        return bytes((0, 0, 0, 0))
    e = math.frexp(m)[1]
    scale = math.ldexp(1.0, -e) * 256.0
    return bytes((int(c[0] * scale), int(c[1] * scale), int(c[2] * scale), e + 128))


def write_hdr(path):
    with open(path, "wb") as f:
        f.write(b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n")
        f.write(f"-Y {HEIGHT} +X {WIDTH}\n".encode())
        for row in range(HEIGHT):
            theta = math.pi * (row + 0.5) / HEIGHT          # 0 at the top
            line = bytearray()
            for col in range(WIDTH):
                phi = 2.0 * math.pi * (col + 0.5) / WIDTH - math.pi
                d = (math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi))
                line += rgbe(radiance(d))
            f.write(bytes(line))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--cmgen", default=shutil.which("cmgen") or "/usr/bin/cmgen")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        hdr = os.path.join(tmp, "studio.hdr")
        write_hdr(hdr)
        # Reflections need less resolution than the backdrop: IBL at half size keeps the pair small.
        for size, name in ((args.size // 2, "studio_ibl.ktx"), (args.size, "studio_skybox.ktx")):
            deploy = os.path.join(tmp, f"studio{size}", "studio")
            subprocess.run([args.cmgen, "--format=ktx", f"--size={size}", f"--deploy={deploy}", hdr], check=True,
                           stdout=subprocess.DEVNULL)
            src = os.path.join(deploy, name)
            if not os.path.exists(src):
                sys.exit(f"cmgen did not produce {name}")
            shutil.copyfile(src, os.path.join(args.out_dir, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
