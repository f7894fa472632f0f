#!/usr/bin/env python3
"""Makes the web build's assets from a host build: fonts cut down to the
glyphs the game shows, the models in a trimmed form, and the page's icons
rendered by the game itself.

    scripts/web_assets.py HOST_BUILD_DIR OUT_DIR [--source SOURCE_DIR] [--icons-from ICONS_DIR]
    scripts/web_assets.py --icons-only HOST_BUILD_DIR OUT_DIR

HOST_BUILD_DIR is a desktop build (build/dev, build/release): its
assets/fonts/ and assets/models/ are read and its app/zorvane renders the
icons, headless and offscreen (SDL's offscreen driver; no display needed).
SOURCE_DIR (default: this checkout) is where the game's texts are read from.
OUT_DIR gets, ready to copy into the web build beside the page:

    assets/fonts/DejaVuSans.ttf     the text face: printable ASCII, the other
                                    characters the game's sources write, and
                                    the decimal separators a locale may bring
    assets/fonts/MaterialIcons-Regular.ttf
                                    the symbols the game's sources name
    assets/models/board.obj, assets/models/tetrahedron.obj
                                    the same shapes with only what the
                                    renderer reads: positions and faces
    icons/icon-192.png, icons/icon-512.png
                                    the board in play, for the web manifest

assets/ is what the game loads before its first frame, under the names the
renderer loads, so it works as a renderer's assets folder as it is
(ZORVANE_ASSETS=OUT_DIR/assets); the icons are the browser's, not the game's.
A host configure of CMake runs this into build/<preset>/web-assets/ (the
zorvane_web_assets target, part of the default build) when fontTools is
installed (Debian's python3-fonttools); the web build puts that folder's
assets/ beside its page as the game's files, and its icons/ as the
manifest's. Nothing is downloaded.

--icons-only draws only the icons, straight into OUT_DIR and with no need
for fontTools: icon-192.png and icon-512.png as above, and icon-256.png and
icon-128.png scaled down from the 512 px one, for the desktop's icon theme
(the zorvane_icons target, into build/<preset>/icons/). --icons-from takes
the icons from such a folder instead of drawing them again.
"""

import argparse
import contextlib
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

# The code points Material Icons keeps its symbols at.
ICON_RANGE = range(0xE000, 0xF900)
# Folders whose string literals hold what the game shows.
TEXT_FOLDERS = ("scenes", "presentation", "features", "board", "input")
# Decimal separators come from the player's locale, not from a literal:
# the point and the comma are ASCII; the Arabic decimal separator is not.
LOCALE_SEPARATORS = (0x066B,)

FONTS = {
    # file name: (which glyphs, keep the kerning)
    "DejaVuSans.ttf": ("text", True),
    "MaterialIcons-Regular.ttf": ("icons", False),
}
MODELS = ("board.obj", "tetrahedron.obj")
ICON_SIZES = (192, 512)
# The desktop's sizes besides those, each half the one before it, from 512.
HALVED_ICON_SIZES = (256, 128)


class AssetError(Exception):
    pass


# ---- texts the sources write ---------------------------------------------------------

SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39, "?": 63, "a": 7, "b": 8, "f": 12,
                  "v": 11}


def _decode_literal(body):
    """Code points of a C++ string literal's body (between the quotes): its
    escapes read, its UTF-8 bytes decoded."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8")
            i += 2 + n
        elif e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e)))
            i += 2
    return [ord(ch) for ch in out.decode("utf-8", errors="replace")]


def string_literals(source):
    """The code points of every string literal in C++ source text, comments
    and character literals read past."""
    found = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (source[j].isalnum() or source[j] == "_"):
                j += 1
            if source.startswith('"', j) and source[i:j] in ("R", "u8R", "uR", "UR", "LR"):
                open_paren = source.find("(", j + 1)
                delimiter = ")" + source[j + 1:open_paren] + '"'
                close = source.find(delimiter, open_paren) if open_paren >= 0 else -1
                if close < 0:
                    raise AssetError("an unterminated raw string literal")
                found.extend(ord(ch) for ch in source[open_paren + 1:close])
                j = close + len(delimiter)
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and source[j] != c:
                if source[j] == "\n":
                    raise AssetError("a literal runs past its line")
                j += 2 if source[j] == "\\" else 1
            if j >= n:
                raise AssetError("a literal never ends")
            if c == '"':
                found.extend(_decode_literal(source[i + 1:j]))
            i = j + 1
        elif c.isdigit():
            # A digit separator (1'000) is not a character literal.
            j = i
            while j < n and (source[j].isalnum() or source[j] in "'._"):
                j += 1
            i = j
        else:
            i += 1
    return found


def game_code_points(source_dir):
    """(text, icons): the code points the text face and the icon font must hold."""
    text = set(range(0x20, 0x7F)) | set(LOCALE_SEPARATORS)
    icons = set()
    for folder in TEXT_FOLDERS:
        for path in sorted((source_dir / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            try:
                points = string_literals(path.read_text(encoding="utf-8"))
            except AssetError as e:
                raise AssetError(f"{path}: {e}") from None
            for cp in points:
                if cp in ICON_RANGE:
                    icons.add(cp)
                elif cp >= 0xA0:
                    text.add(cp)
    if not icons:
        raise AssetError(f"no icon code points in {source_dir}: is it the game's source tree?")
    return text, icons


# ---- fonts ---------------------------------------------------------------------------


def subset_font(source, target, code_points, keep_kerning):
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        raise AssetError("fontTools is missing (Debian's python3-fonttools)") from None
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.glyph_names = False
    options.notdef_outline = True
    options.recalc_bounds = True
    # The renderer lays text out glyph by glyph with the pair kerning that
    # stb_truetype reads from GPOS (before the legacy kern table, which is
    # dropped); no other layout feature is used.
    options.layout_features = ["kern"] if keep_kerning else []
    options.legacy_kern = False
    options.drop_tables += ["GSUB", "MATH", "FFTM", "gasp"]
    if not keep_kerning:
        options.drop_tables += ["GPOS", "GDEF"]
    # The copyright notice and the names; the long licence texts stay with
    # the Debian packages the fonts come from.
    options.name_IDs = [0, 1, 2]
    options.name_languages = [0x409]
    options.name_legacy = False
    # The source's timestamp, not the build's: the same fonts make the same files.
    font = TTFont(source, recalcTimestamp=False)
    # The desktop draws these as '?' too, from the whole font; the web
    # build follows it rather than fail over a character.
    missing = sorted(cp for cp in code_points if cp not in font.getBestCmap())
    if missing:
        print(f"web_assets: warning: {source.name} lacks " + ", ".join(f"U+{cp:04X}" for cp in missing) +
              ", which the game's sources write; it draws them as '?'", file=sys.stderr)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    font.flavor = None  # TrueType outlines in a plain .ttf: what the renderer reads
    font.save(target)


# ---- models --------------------------------------------------------------------------


def trim_obj(text, name):
    """The OBJ with only positions and faces, the positions rounded to a
    step far below a pixel and merged where they then coincide, every face
    kept as its corners' order had it."""
    positions, faces = [], []
    for number, line in enumerate(text.splitlines(), 1):
        words = line.split()
        if not words:
            continue
        try:
            if words[0] == "v":
                positions.append(tuple(float(w) for w in words[1:4]))
                if len(positions[-1]) != 3:
                    raise ValueError("a position needs three numbers")
            elif words[0] == "f":
                corners = []
                for w in words[1:]:
                    index = int(w.split("/")[0])
                    index = index - 1 if index > 0 else len(positions) + index
                    if not 0 <= index < len(positions):
                        raise ValueError(f"corner {w} indexes no position")
                    corners.append(index)
                if len(corners) < 3:
                    raise ValueError("a face needs three corners")
                faces.append(corners)
        except ValueError as e:
            raise AssetError(f"{name}:{number}: {e}") from None
    if not faces:
        raise AssetError(f"{name}: no faces")
    extent = max(max(p[k] for p in positions) - min(p[k] for p in positions) for k in range(3))
    # A step of a 16384th of the model's size: the piece fills a fraction of
    # a phone's width, so that is well under a pixel.
    decimals = max(0, math.ceil(-math.log10(extent / 16384))) if extent > 0 else 0

    def number(x):
        s = f"{x:.{decimals}f}".rstrip("0").rstrip(".") if decimals else f"{x:.0f}"
        return "0" if s in ("-0", "") else s

    index_of, lines, remap = {}, [], []
    for p in positions:
        key = " ".join(number(c) for c in p)
        if key not in index_of:
            index_of[key] = len(index_of)
            lines.append(f"v {key}")
        remap.append(index_of[key])
    for corners in faces:
        merged = [remap[c] + 1 for c in corners]
        if len(set(merged)) == len(merged):
            lines.append("f " + " ".join(map(str, merged)))
    return "\n".join(lines) + "\n"


# ---- icons ---------------------------------------------------------------------------


def _read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, as the
    game's screenshots are."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssetError(f"{path} is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise AssetError(f"{path}: not 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[x] = (line[x] + _paeth(a, b, c)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, rows


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def _write_png(path, rows):
    """An opaque RGB PNG of RGBA rows, each row with the filter that leaves
    the smallest sum of its bytes (read as signed), as PNG encoders do."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    width, height = len(rows[0]) // 4, len(rows)
    raw, previous = bytearray(), bytearray(width * 3)
    for rgba in rows:
        line = bytearray(b for i, b in enumerate(rgba) if i % 4 != 3)
        best = None
        for kind in range(5):
            out = bytearray(len(line))
            for x, value in enumerate(line):
                a = line[x - 3] if x >= 3 else 0
                b = previous[x]
                c = previous[x - 3] if x >= 3 else 0
                predicted = (0, a, b, (a + b) // 2, _paeth(a, b, c))[kind]
                out[x] = (value - predicted) & 0xFF
            cost = sum(v if v < 128 else 256 - v for v in out)
            if best is None or cost < best[0]:
                best = (cost, kind, out)
        raw.append(best[1])
        raw += best[2]
        previous = line
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def _subject_centre(width, height, rows):
    """The middle of the pieces: of what is strongly coloured (the controls
    are grey and blue-grey, the background near black), or of the picture
    when nothing is."""
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x in range(width):
            pixel = row[x * 4:x * 4 + 3]
            if max(pixel) - min(pixel) > 96:
                xs.append(x)
                ys.append(y)
    if not xs:
        return width // 2, height // 2
    return (min(xs) + max(xs) + 1) // 2, (min(ys) + max(ys) + 1) // 2


def _halve(rows):
    """RGBA rows at half the width and height, each pixel the rounded mean
    of the four it covers."""
    out = []
    for y in range(0, len(rows) - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray(len(a) // 8 * 4)
        for i in range(len(line)):
            j = i // 4 * 8 + i % 4
            line[i] = (a[j] + a[j + 4] + b[j] + b[j + 4] + 2) // 4
        out.append(line)
    return out


def render_icons(game, out_dir, work):
    """The solved board in regular play, its start overlay and then its
    controls tapped away, drawn on a square screen two thirds larger than
    the icon and cut around the pieces, which then fill most of the square
    and leave the back button in the corner outside. Returns each size's
    RGBA rows."""
    drawn = {}
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    # A sanitizer build's leak report would be about the GL driver's own allocations.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    for size in ICON_SIZES:
        screen = size * 5 // 3
        replay = work / f"tap-{size}.txt"
        middle, empty = screen / 2, screen * 0.9
        replay.write_text(f"0.3 down {middle} {middle}\n0.35 up {middle} {middle}\n"
                          f"1.5 down {empty} {middle}\n1.55 up {empty} {middle}\n")
        shot = work / f"shot-{size}.png"
        run = subprocess.run([str(game), "--headless", "--screen", f"{screen}x{screen}", "--scene", "EasyScene",
                              "--set", "v1.0-tutorial=1", "--replay", str(replay), "--seconds", "3.6",
                              "--screenshot", f"3.5:{shot}"],
                             env=env, capture_output=True, text=True)
        if run.returncode != 0 or not shot.exists():
            raise AssetError(f"{game} could not draw the {size} px icon ({run.returncode}):\n{run.stderr}")
        width, height, rows = _read_png(shot)
        cx, cy = _subject_centre(width, height, rows)
        left = min(max(cx - size // 2, 0), width - size)
        top = min(max(cy - size // 2, 0), height - size)
        drawn[size] = [r[left * 4:(left + size) * 4] for r in rows[top:top + size]]
        _write_png(out_dir / f"icon-{size}.png", drawn[size])
    return drawn


def make_icons(host_build, out_dir):
    """The icons alone, for the desktop's theme and the web manifest."""
    game = host_build / "app" / "zorvane"
    if not game.exists():
        raise AssetError(f"{game} is missing: build {host_build} first")
    with _staged(out_dir) as staging:
        work = staging / "work"
        work.mkdir()
        rows = render_icons(game, staging, work)[ICON_SIZES[-1]]
        shutil.rmtree(work)
        for size in HALVED_ICON_SIZES:
            rows = _halve(rows)
            _write_png(staging / f"icon-{size}.png", rows)


# ---- the folder ----------------------------------------------------------------------


@contextlib.contextmanager
def _staged(out_dir):
    """A fresh folder beside out_dir that replaces it when the block ends
    well; a failed run leaves the last good folder whole."""
    out_dir.parent.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=out_dir.name + ".", dir=out_dir.parent))
    try:
        yield staging
        staging.chmod(0o755)  # made private by mkdtemp; the folder is served and installed as it is
        if out_dir.exists():
            shutil.rmtree(out_dir)
        staging.rename(out_dir)
    finally:
        if staging.exists():
            shutil.rmtree(staging)


def make_web_assets(host_build, out_dir, source_dir, icons_from=None):
    assets = host_build / "assets"
    game = host_build / "app" / "zorvane"
    needed = [assets / "fonts" / f for f in FONTS] + [assets / "models" / m for m in MODELS]
    needed += [icons_from / f"icon-{size}.png" for size in ICON_SIZES] if icons_from else [game]
    for path in needed:
        if not path.exists():
            raise AssetError(f"{path} is missing: build {host_build} first")
    text, icons = game_code_points(source_dir)
    with _staged(out_dir) as staging:
        for d in ("assets/fonts", "assets/models", "icons"):
            (staging / d).mkdir(parents=True)
        for name, (which, kerning) in FONTS.items():
            subset_font(assets / "fonts" / name, staging / "assets" / "fonts" / name, text if which == "text" else icons,
                        kerning)
        for name in MODELS:
            trimmed = trim_obj((assets / "models" / name).read_text(encoding="utf-8"), name)
            (staging / "assets" / "models" / name).write_text(trimmed, encoding="utf-8")
        if icons_from:
            for size in ICON_SIZES:
                shutil.copyfile(icons_from / f"icon-{size}.png", staging / "icons" / f"icon-{size}.png")
        else:
            work = staging / "work"
            work.mkdir()
            render_icons(game, staging / "icons", work)
            shutil.rmtree(work)


def _debian_python_fallback():
    """pyenv and the like put another Python first on the PATH; the fonttools
    Debian installs belongs to its own /usr/bin/python3."""
    try:
        import fontTools  # noqa: F401
    except ImportError:
        debian = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(debian) and os.access(debian, os.X_OK):
            os.execv(debian, [debian] + sys.argv)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("host_build", type=Path)
    parser.add_argument("out_dir", type=Path)
    parser.add_argument("--source", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--icons-from", type=Path, help="a folder that --icons-only made")
    parser.add_argument("--icons-only", action="store_true", help="draw only the icons, into OUT_DIR")
    args = parser.parse_args()
    try:
        if args.icons_only:
            make_icons(args.host_build.resolve(), args.out_dir.resolve())
            return 0
        _debian_python_fallback()
        make_web_assets(args.host_build.resolve(), args.out_dir.resolve(), args.source.resolve(),
                        args.icons_from.resolve() if args.icons_from else None)
    except (AssetError, OSError) as e:
        print(f"web_assets: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
