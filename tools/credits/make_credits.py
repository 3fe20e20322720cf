#!/usr/bin/env python3
"""Writes content/credits/credits.json from the Debian copyright files of what the game ships.

Each entry names the library, font or tool, the Debian package its licence comes from, the
CMake targets through which the build links it (checked by the credits test against what the
program really links) and the files it ships, and carries the copyright lines and the licence
text of the package's main "Files:" stanza. Run it again after a dependency changes:

    python3 tools/credits/make_credits.py > content/credits/credits.json
"""
import json
import re
import sys

# (title, package, linked CMake targets, shipped files; optionally a note put before the
# licence)
CREDITS = [
    ("SDL2", "libsdl2-2.0-0", ["SDL2::SDL2"], []),
    ("OpenAL Soft", "libopenal1", ["OpenAL::OpenAL"], []),
    ("libsndfile", "libsndfile1", ["PkgConfig::SNDFILE"], []),
    ("libvorbis", "libvorbis0a", [], [],
     "Decodes the game's Ogg Vorbis sounds, through libsndfile."),
    ("libogg", "libogg0", [], [], "Reads the game's Ogg sound files, through libsndfile."),
    ("libepoxy", "libepoxy0", ["PkgConfig::EPOXY"], []),
    ("OpenGL Mathematics (GLM)", "libglm-dev", ["glm::glm"], []),
    ("stb", "libstb0", ["PkgConfig::STB"], []),
    ("JSON for Modern C++", "nlohmann-json3-dev", ["nlohmann_json::nlohmann_json"], []),
    ("{fmt}", "libfmt9", ["fmt::fmt"], []),
    ("IPA Font (IPA PGothic)", "fonts-ipafont-gothic", [],
     ["/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"],
     "The game's font, Tumbleweld Gothic, is a Derived Program of IPA PGothic (ipagp.ttf): "
     "the characters the game shows, cut out of it and renamed as Article 3 of the licence "
     "asks."),
]

# Licences whose copyright stanza only points at the system copy of the text.
COMMON_LICENSES = {
    "LGPL-2+": "LGPL-2",
    "LGPL-2.1+": "LGPL-2.1",
    "GPL-3+": "GPL-3",
    "Apache-2.0": "Apache-2.0",
}


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n", text) if p.strip()]


def fields(paragraph):
    """Field name -> (first line, continuation lines)."""
    out = {}
    name = None
    for line in paragraph.splitlines():
        if line[:1] in (" ", "\t") and name:
            out[name][1].append(line[1:] if line[1:2] != "." or line.strip() != "." else "")
        elif ":" in line:
            name, value = line.split(":", 1)
            out[name] = (value.strip(), [])
    return out


LIST_ITEM = re.compile(r"^\s*(\d+[.)]|[a-z]\)|\([a-z0-9]+\)|[-*•]\s|第[0-9０-９]+条|Article\s+\d+)")


def reflow(text):
    """Joins the hard-wrapped lines of each paragraph, so the text wraps to the credits
    screen's width; blank lines and list items still start new lines."""
    out = []
    for line in text.splitlines():
        stripped = line.strip()
        if not stripped:
            out.append("")
        elif out and out[-1] and not LIST_ITEM.match(line) and not out[-1].endswith(":"):
            # Latin text joins with a space, Japanese without one.
            sep = "" if ord(out[-1][-1]) > 0x2E7F and ord(stripped[0]) > 0x2E7F else " "
            out[-1] += sep + stripped
        else:
            out.append(stripped)
    return re.sub(r"\n{3,}", "\n\n", "\n".join(out)).strip()


def body(lines):
    return "\n".join("" if l.strip() == "." else l for l in lines).strip()


def licence_text(package):
    text = open(f"/usr/share/doc/{package}/copyright", encoding="utf-8").read()
    parts = [fields(p) for p in paragraphs(text)]
    main = next(p for p in parts if "Files" in p)
    copyright_first, copyright_rest = main.get("Copyright", ("", []))
    copyright_lines = [l.strip() for l in [copyright_first] + copyright_rest if l.strip()]
    name, inline = main["License"]
    texts = []
    if inline:
        texts.append(body(inline))
    else:
        for part_name in re.split(r"\s+(?:or|and)\s+", name):
            for p in parts:
                # The header paragraph may name the licence without its text.
                if ("Files" not in p and p.get("License", ("", []))[0] == part_name and
                        p["License"][1]):
                    texts.append(body(p["License"][1]))
                    break
    for short, common in COMMON_LICENSES.items():
        if name == short:
            texts.append(open(f"/usr/share/common-licenses/{common}", encoding="utf-8").read()
                         .strip())
    if not texts:
        sys.exit(f"{package}: no licence text for {name}")
    return ("\n".join(copyright_lines) + "\n\nLicense: " + name + "\n\n" +
            "\n\n".join(reflow(t) for t in texts))


def main():
    entries = []
    for title, package, targets, files, *note in CREDITS:
        text = licence_text(package)
        if note:
            text = note[0] + "\n\n" + text
        entries.append({
            "title": title,
            "package": package,
            "linkedAs": targets,
            "files": files,
            "license": text,
        })
    json.dump({"credits": entries}, sys.stdout, ensure_ascii=False, indent=2)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
