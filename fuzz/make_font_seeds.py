#!/usr/bin/env python3
# Writes the font fuzzer's seeds: small TrueType fonts with simple and composite glyphs, both
# glyph location formats and character map formats 4 and 12.
#   python3 fuzz/make_font_seeds.py fuzz/corpus/font
import struct, sys

def pad4(b): return b + b'\0' * (-len(b) % 4)

def simple_glyph(contours):
    pts = [p for c in contours for p in c]
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    out = struct.pack('>hhhhh', len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c); out += struct.pack('>H', end)
    out += struct.pack('>H', 0)  # no instructions
    out += bytes([1] * len(pts))  # on-curve, 16-bit deltas
    px = py = 0
    for x, y in pts: out += struct.pack('>h', x - px); px = x
    for x, y in pts: out += struct.pack('>h', y - py); py = y
    return out

def composite_glyph(ref, dx, dy, box):
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES
    return struct.pack('>hhhhh', -1, *box) + struct.pack('>HHhh', 0x0003, ref, dx, dy)

def make(long_loca, cmap12):
    glyphs = [
        simple_glyph([[(100, 0), (100, 1400), (900, 1400), (900, 0)], [(200, 100), (800, 100), (800, 1300), (200, 1300)]]),  # .notdef
        simple_glyph([[(50, 0), (650, 1450), (1250, 0)]]),  # A
        composite_glyph(1, 100, 0, (150, 0, 1350, 1450)),    # B = A moved
        b'',                                                 # space
    ]
    advances = [1000, 1300, 1400, 600]
    glyf = b''; offsets = []
    for g in glyphs:
        offsets.append(len(glyf)); glyf += pad4(g) if g else b''
    offsets.append(len(glyf))
    loca = b''.join(struct.pack('>I' if long_loca else '>H', o if long_loca else o // 2) for o in offsets)
    n = len(glyphs)
    head = struct.pack('>IIIIHHqqhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 2048, 0, 0,
                       0, -500, 1400, 1500, 0, 8, 2, 1 if long_loca else 0, 0)
    hhea = struct.pack('>Ihhh Hhhhhhhhhhhh H'.replace(' ', ''), 0x00010000, 1600, -450, 100, 1400, 0, 0, 1350, 1, 0, 0, 0, 0, 0, 0, 0, n)
    maxp = struct.pack('>IHHHHHHHHHHHHHH', 0x00010000, n, 20, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1)
    lsbs = [100, 50, 150, 0]
    hmtx = b''.join(struct.pack('>Hh', a, l) for a, l in zip(advances, lsbs))
    # format 4: ' ' -> 3, 'A'..'B' -> 1..2
    segs = [(0x20, 0x20, 3 - 0x20), (0x41, 0x42, 1 - 0x41), (0xFFFF, 0xFFFF, 1)]
    sc = len(segs)
    body = struct.pack('>HHHH', sc * 2, 2, 1, sc * 2 - 2)
    body += b''.join(struct.pack('>H', e) for s, e, d in segs) + struct.pack('>H', 0)
    body += b''.join(struct.pack('>H', s) for s, e, d in segs)
    body += b''.join(struct.pack('>h', ((d + 0x8000) % 0x10000) - 0x8000) for s, e, d in segs)
    body += b''.join(struct.pack('>H', 0) for _ in segs)
    f4 = struct.pack('>HHH', 4, 6 + len(body), 0) + body
    subtables = [(3, 1, f4)]
    if cmap12:
        groups = [(0x20, 0x20, 3), (0x41, 0x42, 1), (0x1F600, 0x1F600, 2)]
        f12 = struct.pack('>HHIII', 12, 0, 16 + 12 * len(groups), 0, len(groups)) + b''.join(struct.pack('>III', *g) for g in groups)
        subtables.append((3, 10, f12))
    cmap = struct.pack('>HH', 0, len(subtables)); off = 4 + 8 * len(subtables); data = b''
    for pid, eid, st in subtables:
        cmap += struct.pack('>HHI', pid, eid, off + len(data)); data += st
    cmap += data
    post = struct.pack('>IIhhIIIII', 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    tables = {b'cmap': cmap, b'glyf': glyf, b'head': head, b'hhea': hhea, b'hmtx': hmtx, b'loca': loca, b'maxp': maxp, b'post': post}
    tags = sorted(tables)
    out = struct.pack('>IHHHH', 0x00010000, len(tags), 128, 3, len(tags) * 16 - 128)
    off = 12 + 16 * len(tags); blob = b''
    for t in tags:
        d = tables[t]
        out += struct.pack('>4sIII', t, 0, off + len(blob), len(d)); blob += pad4(d)
    return out + blob

open(sys.argv[1] + '/long-loca-cmap4.ttf', 'wb').write(make(True, False))
open(sys.argv[1] + '/short-loca-cmap4-12.ttf', 'wb').write(make(False, True))
