#!/bin/sh
# Runs in ktr's place: drops the load resultants of load case 3 (the RSUMLOAD card and its
# continuation lines) from examples/design.KLF, converts it again and runs the design on it.
set -e
python3 -c "
lines = open('design.KLF').read().split('\n')
at = next(i for i, l in enumerate(lines) if l.startswith('RSUMLOAD  1.50000000E+01  3.0'))
end = at + 1
while end < len(lines) and lines[end][:8].strip() == '':
    end += 1
del lines[at:end]
open('design.KLF', 'w').write('\n'.join(lines))"
rm -f design.KLN   # the runner converted the whole model already
"$(dirname "$KTR")/klf2kln" -q design.KLF > convert.log 2>&1
exec "$KTR" "$@"
