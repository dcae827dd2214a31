#!/bin/sh
# Runs in ktr's place: designs the sets grp_1 and grp_2, merges them into grp, then (the case's
# own run, merge.INP) merges ID=1-3 with grp_3 missing; last, with grp_2.DEC a folder, merges
# ID=1-2 again (folder.INP), which must stop before the merged set grp.DEC is touched.
set -e
for run in group1 group2 first_merge; do "$KTR" $run.INP > $run.console 2>&1; done
status=0
"$KTR" "$@" || status=$?
cp grp.DEC merged.DEC
mv grp_2.DEC grp_2.keep
mkdir grp_2.DEC
folder=0
"$KTR" folder.INP > folder.console 2>&1 || folder=$?
echo "folder: status $folder"
if cmp -s grp.DEC merged.DEC; then echo "folder: grp.DEC kept"; else echo "folder: grp.DEC changed"; fi
exit $status
