#!/bin/sh
# The slab of examples/slab.py (17 x 16 8-node shells, 1,088 shell sections) made here and
# converted (its card writer is that of examples/cantilever.py), then ktr on the case's input.
set -e
python3 ./slab.py . --nx 17 --ny 16 --cases 4 --dm V > /dev/null
rm -f slab.INP
"$(dirname "$KTR")/klf2kln" -q slab.KLF
rm -f slab.KLF
exec "$KTR" "$@"
