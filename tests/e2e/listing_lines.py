"""The lines of a listing as the e2e scripts compare them (the Python side of join_lines.awk)."""


def joined(path):
    """The listing with its continued lines joined (each piece but the last ends in & in column 164)."""
    out, part = [], ""
    with open(path, errors="replace") as f:
        for line in f.read().split("\n"):
            if len(line) == 164 and line.endswith("&"):
                part += line[:-1]
                continue
            out.append((part + line).rstrip())
            part = ""
    return out


def in_order(have, want):
    """The first line of want (trailing blanks aside) that have lacks in order, or None."""
    i = 0
    for w in want:
        w = w.rstrip()
        while i < len(have) and have[i] != w:
            i += 1
        if i == len(have):
            return w
        i += 1
    return None
