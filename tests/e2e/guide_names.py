#!/usr/bin/env python3
"""Checks that the user's guide names every statement word ktr reads and every FE data group
it reads, each in backticks.

    guide_names.py <clone>

The statement words are taken from the program's own tables: the dispatch table of
program/drivers/dispatch.cpp and the words the input reader handles itself
(program/drivers/read_loop.cpp). The data groups are those that the FE-result readers look up.
"""
import re
import sys

# The data groups of the KLN result file and of the card files that ktr reads.
FE_GROUPS = """IDENT HIERARCH DATE GNODE GCOORD GELMNT1 GELREF1 GELTH MISOSEL BNBCD TDSETNAM GSETMEMB
TDLOAD RDRESREF RDSTRESS RDPOINTS RVSTRESS RVNODDIS RSUMLOAD BNDOF BNTRCOS RSUPTRAN""".split()


def main():
    clone = sys.argv[1]
    with open(f"{clone}/docs/guide.md", encoding="utf-8") as f:
        guide = f.read()
    with open(f"{clone}/program/drivers/dispatch.cpp", encoding="utf-8") as f:
        dispatch = f.read()
    table = dispatch[dispatch.index("constexpr Statement STATEMENTS[]"):dispatch.index("constexpr std::size_t count_if_dispatched")]
    words = re.findall(r'(?:R|B|BROADCAST_ONLY)\("([A-Z?]+)"', table)
    with open(f"{clone}/program/drivers/read_loop.cpp", encoding="utf-8") as f:
        words += re.findall(r'w == "([A-Z]+)"', f.read())
    if len(words) < 80:
        sys.exit(f"FAIL: only {len(words)} statement words found in the program's tables")
    named = set(re.findall(r"`([^`\n]+)`", guide))
    missing = [w for w in dict.fromkeys(words) if w not in named]
    missing_groups = [g for g in FE_GROUPS if g not in named]
    if missing or missing_groups:
        sys.exit("FAIL: the guide does not name" +
                 (f" the statements {' '.join(missing)}" if missing else "") +
                 (f" the FE data groups {' '.join(missing_groups)}" if missing_groups else ""))
    print(f"the guide names all {len(set(words))} statement words and {len(FE_GROUPS)} FE data groups")


if __name__ == "__main__":
    main()
