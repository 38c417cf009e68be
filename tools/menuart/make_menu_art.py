#!/usr/bin/env python3
"""Draws the configuration menu's pictures into data/ui/menu/: the option tile and its
highlight, the back and OK icons, colour swatches taken from the presets' own materials, and
simple drawings of the wheel sets and interior trims. Writes each PNG with a sprite asset next
to it. Plain Python (picture.py beside it), so it runs anywhere the build does.

    python3 tools/menuart/make_menu_art.py [data_dir]
"""
import json
import math
import os
import re
import sys

from picture import over, render, rounded_box, segment, to_srgb, write_png

TILE = 256
TILE_FILL = (0.96, 0.96, 0.97, 0.95)
TILE_EDGE = (0.55, 0.58, 0.63, 1.0)


def tile_base(x, y):
    d = rounded_box(x, y, TILE / 2, TILE / 2, 120, 120, 36)
    if d > 0:
        return (0, 0, 0, 0)
    return TILE_EDGE if d > -3 else TILE_FILL


def tile_with(picture):
    def shade(x, y):
        base = tile_base(x, y)
        if base[3] == 0:
            return base
        top = picture(x, y)
        return over(top, base) if top else base
    return shade


def swatch(colour):
    rgb = to_srgb(colour)

    def pic(x, y):
        d = math.hypot(x - 128, y - 128)
        if d < 78:
            # A little sheen towards the top left, so it reads as paint.
            k = 0.18 * max(0.0, 1 - math.hypot(x - 100, y - 98) / 60)
            return tuple(min(1, c + k) for c in rgb) + (1,)
        if d < 82:
            return (0.2, 0.2, 0.22, 1)
        return None
    return pic


def wheel(spokes, spoke_width, rim_colour):
    def pic(x, y):
        dx, dy = x - 128, y - 128
        d = math.hypot(dx, dy)
        if d > 90:
            return None
        if d > 72:
            return (0.12, 0.12, 0.13, 1)  # tyre
        if d > 64:
            return rim_colour + (1,)
        if d < 14:
            return (0.35, 0.36, 0.38, 1)  # hub
        ang = math.atan2(dy, dx)
        for i in range(spokes):
            a = 2 * math.pi * i / spokes - math.pi / 2
            off = abs(math.sin(ang - a)) * d
            if off < spoke_width and math.cos(ang - a) > 0:
                return rim_colour + (1,)
        return (0.22, 0.22, 0.24, 1)  # through the spokes
    return pic


def seat(colour):
    rgb = to_srgb(colour)
    dark = tuple(c * 0.7 for c in rgb)

    def pic(x, y):
        back = rounded_box(x, y, 110, 100, 28, 58, 18)
        cushion = rounded_box(x, y, 140, 172, 52, 18, 14)
        head = rounded_box(x, y, 104, 36, 20, 14, 10)
        d = min(back, cushion, head)
        if d < -3:
            return rgb + (1,)
        if d < 0:
            return dark + (1,)
        return None
    return pic


def back_icon(x, y):
    d = min(segment(x, y, 40, 64, 88, 64), segment(x, y, 40, 64, 64, 40), segment(x, y, 40, 64, 64, 88))
    return (1, 1, 1, 1) if d < 7 else (0, 0, 0, 0)


def ok_icon(x, y):
    d = min(segment(x, y, 34, 66, 56, 88), segment(x, y, 56, 88, 96, 42))
    return (1, 1, 1, 1) if d < 7 else (0, 0, 0, 0)


def highlight(x, y):
    d = rounded_box(x, y, TILE / 2, TILE / 2, 124, 124, 40)
    return (0.1, 0.55, 1.0, 1) if -8 < d < 0 else (0, 0, 0, 0)


def round_button(x, y):
    d = math.hypot(x - 64, y - 64)
    return (0.1, 0.12, 0.16, 0.8) if d < 60 else (0, 0, 0, 0)


def menu_icon(x, y):
    base = round_button(x, y)
    if base[3] == 0:
        return base
    for yy in (44, 64, 84):
        if segment(x, y, 38, yy, 90, yy) < 5:
            return (1, 1, 1, 1)
    return base


def material_colour(data, path):
    with open(os.path.join(data, path)) as f:
        doc = json.loads(f.read())
    for v in doc["fields"]["values"]:
        if v["name"] == "_Color":
            return v["value"]
    raise SystemExit(f"{path}: no _Color")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    out = os.path.join(data, "ui", "menu")
    os.makedirs(out, exist_ok=True)

    def emit(name, w, h, shade):
        write_png(os.path.join(out, name + ".png"), w, h, render(w, h, shade))
        with open(os.path.join(out, name + ".asset.json"), "w") as f:
            f.write(json.dumps({"type": "Sprite",
                                "fields": {"texture": f"ui/menu/{name}.png", "rect": [0, 0, w, h]}}) + "\n")
        print("wrote", f"ui/menu/{name}")

    emit("tile", TILE, TILE, tile_base)
    emit("highlight", TILE, TILE, highlight)
    emit("back", 128, 128, lambda x, y: over(back_icon(x, y), round_button(x, y)))
    emit("ok", 128, 128, lambda x, y: over(ok_icon(x, y), round_button(x, y)))
    emit("menu", 128, 128, menu_icon)

    # Swatches from the colours the presets put on the car.
    mats = os.path.join(data, "materials", "testcar")
    for fname in sorted(os.listdir(mats)):
        m = re.fullmatch(r"(paint|panel|interior)_(\w+)\.asset\.json", fname)
        if not m:
            continue
        colour = material_colour(data, f"materials/testcar/{fname}")
        kind, name = m.groups()
        picture = seat(colour) if kind == "interior" else swatch(colour)
        emit(f"{kind}_{name}", TILE, TILE, tile_with(picture))

    emit("wheels_sport", TILE, TILE, tile_with(wheel(5, 9, (0.78, 0.8, 0.84))))
    emit("wheels_classic", TILE, TILE, tile_with(wheel(12, 3, (0.6, 0.62, 0.66))))


if __name__ == "__main__":
    main()
