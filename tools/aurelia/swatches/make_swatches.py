#!/usr/bin/env python3
"""Draws the option pictures of the Aurelia GT into data/ui/aurelia/: one 256x256 tile per
preset of data/presets/aurelia/, its colours read from the materials the preset puts on the car
(so a changed material gives a matching picture on the next run). Paints are shaded balls
(metallic ones with a sharp highlight, matte ones flat), wheels simple drawings of the three
designs, interiors a seat in the upholstery on the trim colour, panels the dash strip, belts a
strap with its buckle, dials a small gauge (a glowing dial with a halo), stitching a seam on
leather, roofs the coupe's side outline with the roof in its colour. Writes each PNG with its
sprite asset. Plain Python (the drawing helpers of tools/menuart/picture.py).

    python3 tools/aurelia/swatches/make_swatches.py [data_dir]
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "menuart"))
from picture import over, render, rounded_box as box, segment, to_srgb as srgb, write_png  # noqa: E402

SIZE = 256


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def cover(d):
    """Coverage of an edge at signed distance d (pixels), a one-pixel ramp."""
    return max(0.0, min(1.0, 0.5 - d))


# The tile every picture sits on: a light rounded card with a thin grey edge.
CARD = (0.95, 0.955, 0.965)
EDGE = (0.62, 0.65, 0.7)


def tiled(picture):
    def shade(x, y):
        d = box(x, y, 128, 128, 122, 122, 34)
        if d > 1:
            return (0, 0, 0, 0)
        base = (EDGE if d > -3 else CARD) + (cover(d),)
        top = picture(x, y)
        return over(top, base) if top else base
    return shade


def paint_ball(colour, metallic, roughness):
    base = colour[:3]

    def pic(x, y):
        dx, dy = (x - 128) / 84, (y - 128) / 84
        rr = dx * dx + dy * dy
        if rr > 1.03:
            return None
        nz = math.sqrt(max(0.0, 1 - rr))
        # Light from the upper left; metal darkens at grazing angles and reflects sharply.
        lx, ly, lz = -0.45, -0.55, 0.7
        ndl = max(0.0, dx * lx + dy * ly + nz * lz)
        diffuse = 0.25 + 0.75 * ndl
        if metallic > 0.5:
            diffuse = 0.12 + 1.1 * ndl ** 1.6
        c = tuple(v * diffuse for v in base)
        hx, hy = -0.38, -0.42
        spread = 0.05 + 0.6 * roughness * roughness
        highlight = math.exp(-((dx - hx) ** 2 + (dy - hy) ** 2) / spread) * (1.0 - roughness) ** 1.5
        c = tuple(v + highlight * (0.9 if metallic > 0.5 else 0.6) for v in c)
        rgb = srgb(c)
        return rgb + (cover((math.sqrt(rr) - 1) * 84),)
    return pic


def wheel(kind):
    tyre, rim, dark, hub = (0.1, 0.1, 0.11), (0.78, 0.8, 0.83), (0.16, 0.16, 0.18), (0.45, 0.46, 0.49)
    if kind == "aero":
        rim = (0.82, 0.83, 0.85)
    if kind == "classic":
        rim = (0.7, 0.68, 0.62)

    def pic(x, y):
        dx, dy = x - 128, y - 128
        d = math.hypot(dx, dy)
        if d > 98:
            return None
        a = cover(d - 98)
        if d > 76:
            return tyre + (a,)
        if d > 70:
            return rim + (1,)
        if d < 13:
            return hub + (1,)
        ang = math.atan2(dy, dx)
        if kind == "sport":
            # Five split spokes.
            for i in range(5):
                s = 2 * math.pi * i / 5 - math.pi / 2
                for off in (-0.11, 0.11):
                    t = ang - s - off * (1 - d / 90)
                    if math.cos(t) > 0 and abs(math.sin(t)) * d < 5.5:
                        return rim + (1,)
            return dark + (1,)
        if kind == "aero":
            # A closed disc with five curved slots.
            for i in range(5):
                s = 2 * math.pi * i / 5 + 0.6 * (d / 70)
                t = ang - s
                if 34 < d < 62 and abs(math.atan2(math.sin(t), math.cos(t))) < 0.16:
                    return dark + (1,)
            k = 0.85 + 0.15 * (1 - d / 70)
            return tuple(v * k for v in rim) + (1,)
        # Classic: many thin spokes and an inner ring.
        if 40 < d < 46:
            return rim + (1,)
        for i in range(16):
            s = 2 * math.pi * i / 16
            t = ang - s
            if math.cos(t) > 0 and abs(math.sin(t)) * d < 2.2:
                return rim + (1,)
        return dark + (1,)
    return pic


def seat(trim, leather):
    t, l = srgb(trim), srgb(leather)
    dark = tuple(v * 0.72 for v in l)

    def pic(x, y):
        bg = box(x, y, 128, 128, 96, 96, 22)
        if bg > 1:
            return None
        back = box(x, y, 116, 110, 30, 58, 18)
        cushion = box(x, y, 146, 180, 54, 17, 13)
        head = box(x, y, 110, 42, 21, 15, 10)
        d = min(back, cushion, head)
        if d < -4:
            return l + (1,)
        if d < 0:
            return dark + (1,)
        return t + (cover(bg),)
    return pic


def strip(colours, grain=False):
    cs = [srgb(c) for c in colours]

    def pic(x, y):
        d = box(x, y, 128, 128, 100, 34, 10)
        if d > 1:
            return None
        k = min(len(cs) - 1, max(0, int((x - 28) / 200 * len(cs))))
        c = cs[k]
        if grain:
            g = 0.5 + 0.5 * math.sin(y * 0.55 + 3 * math.sin(x * 0.045) + 1.5 * math.sin(x * 0.13 + y * 0.1))
            c = mix(c, tuple(v * 0.6 for v in c), g)
        # A soft sheen along the top edge.
        sheen = max(0.0, 1 - abs(y - 108) / 10) * 0.25
        c = tuple(min(1, v + sheen) for v in c)
        return c + (cover(d),)
    return pic


def belt(colour):
    c = srgb(colour)
    edge = tuple(v * 0.7 for v in c)
    metal = (0.8, 0.81, 0.84)

    def pic(x, y):
        buckle = box(x, y, 150, 104, 30, 20, 7)
        slot = box(x, y, 150, 104, 18, 8, 3)
        if buckle < 0 and slot > 0:
            return metal + (1,)
        # The strap runs diagonally from the lower left.
        d = segment(x, y, 44, 212, 212, 44)
        if d < 24:
            weave = 0.92 + 0.08 * math.sin((x + y) * 0.9)
            col = edge if d > 20 else tuple(v * weave for v in c)
            return col + (cover(d - 24),)
        return None
    return pic


def dial(colour, emission):
    face = srgb(colour)
    glow = srgb(emission) if emission else None

    def pic(x, y):
        dx, dy = x - 128, y - 128
        d = math.hypot(dx, dy)
        if d > 100:
            if glow and d < 112:
                return glow + (0.5 * (112 - d) / 12,)
            return None
        if d > 88:
            return (0.2, 0.21, 0.23, 1)  # bezel
        ang = math.degrees(math.atan2(dy, dx))
        # Ticks over 270 degrees, from lower left round to lower right.
        sweep = (ang - 135) % 360
        tick_colour = glow if glow else ((0.1, 0.1, 0.1) if sum(face) > 1.5 else (0.92, 0.92, 0.92))
        if sweep <= 270 and 70 < d < 84:
            step = sweep % 27
            if step < 1.6 or step > 25.4 or (d > 78 and abs(step - 13.5) < 1.0):
                return tick_colour + (1,)
        # Needle at about a third of the sweep.
        na = math.radians(135 + 95)
        if segment(x, y, 128, 128, 128 + 70 * math.cos(na), 128 + 70 * math.sin(na)) < 3:
            return (0.95, 0.25, 0.1, 1)
        if d < 9:
            return (0.3, 0.3, 0.32, 1)
        k = 1.0 - 0.25 * d / 88
        c = tuple(v * k for v in face)
        if glow:
            c = mix(c, glow, 0.35 * (1 - d / 88))
        return c + (1,)
    return pic


def stitching(colour):
    thread = srgb(colour)
    leather = (0.16, 0.15, 0.15)

    def pic(x, y):
        d = box(x, y, 128, 128, 96, 96, 22)
        if d > 1:
            return None
        for row in (100, 156):
            # Slanted dashes along the seam.
            if abs(y - row) < 5 and (x % 22) < 13:
                return thread + (1,)
        seam = abs(y - 128) < 2
        c = (0.1, 0.1, 0.1) if seam else tuple(v * (0.95 + 0.05 * math.sin(x * 1.7 + y * 2.3)) for v in leather)
        return c + (cover(d),)
    return pic


def roof(colour):
    top = srgb(colour)
    body = (0.72, 0.74, 0.77)
    glass = (0.25, 0.3, 0.36)

    def profile(x):
        # Upper edge of the coupe's side outline (y down): bonnet, screen, roof, fastback.
        if x < 40:
            return 150 - (x - 20) * 0.4
        if x < 95:
            return 142 - (x - 40) * 0.1
        if x < 135:
            return 136 - (x - 95) * 1.2
        if x < 170:
            return 88 - (x - 135) * 0.05
        if x < 232:
            return 86 + (x - 170) * 0.75
        return 133

    def pic(x, y):
        if x < 20 or x > 238:
            return None
        up = profile(x)
        if y < up or y > 178:
            if y > 178 and y < 190:
                for cx in (70, 190):  # wheels
                    if math.hypot(x - cx, y - 178) < 24:
                        return (0.12, 0.12, 0.13, 1)
            return None
        for cx in (70, 190):
            dw = math.hypot(x - cx, y - 178)
            if dw < 24:
                return (0.12, 0.12, 0.13, 1) if dw > 11 else (0.7, 0.72, 0.75, 1)
            if dw < 28:
                return None
        if 128 < x < 222 and y < up + 12:
            return top + (1,)  # the roof
        if 112 < x < 215 and y < 128 and y > up + 12:
            return glass + (1,)
        k = 0.85 + 0.15 * (y - up) / 60
        return tuple(min(1, v * k) for v in body) + (1,)
    return pic


def read_json(path):
    with open(path) as f:
        text = f.read()
    # Our data files allow // comments on their own lines.
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def material(data, path):
    values = {v["name"]: v["value"] for v in read_json(os.path.join(data, path))["fields"]["values"]}
    return values["_Color"], values.get("_Metallic", [0])[0], values.get("_Roughness", [0.5])[0], values.get("_EmissionColor")


def picture_for(data, fields):
    group = fields["groupId"]
    if group == "WHEELS":
        return wheel(fields["partId"])
    if group == "PANEL_COLOR":
        lists = [material(data, rec["mList"][0])[0] for rec in fields["partsMaterialsArray"]]
        wood = len(set(map(tuple, lists))) == 1
        return strip(lists[:1] if wood else lists, grain=wood)
    mats = [material(data, m) for m in fields["partsMaterials"]]
    colour, metallic, roughness, emission = mats[0]
    if group == "CAR_EXTERIOR_COLOR":
        return paint_ball(colour, metallic, roughness)
    if group == "CAR_INTERIOR":
        return seat(colour, mats[1][0])
    if group == "SAFETY_BELT_COLOR":
        return belt(colour)
    if group == "SPEED_COLOR":
        lit = emission and max(emission[:3]) > 0
        return dial(colour, emission if lit else None)
    if group == "STITCHES_COLOR":
        return stitching(colour)
    if group == "CAR_ROOF_COLOR":
        return roof(colour)
    raise SystemExit(f"no picture for group {group}")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "data")
    presets = os.path.join(data, "presets", "aurelia")
    out = os.path.join(data, "ui", "aurelia")
    os.makedirs(out, exist_ok=True)
    for fname in sorted(os.listdir(presets)):
        if not fname.endswith(".asset.json"):
            continue
        name = fname[:-len(".asset.json")]
        fields = read_json(os.path.join(presets, fname))["fields"]
        write_png(os.path.join(out, name + ".png"), SIZE, SIZE, render(SIZE, SIZE, tiled(picture_for(data, fields))))
        with open(os.path.join(out, name + ".asset.json"), "w") as f:
            f.write(json.dumps({"type": "Sprite", "fields": {"texture": f"ui/aurelia/{name}.png",
                                                             "rect": [0, 0, SIZE, SIZE]}}) + "\n")
        print("wrote", f"ui/aurelia/{name}")


if __name__ == "__main__":
    main()
