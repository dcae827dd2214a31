#!/bin/sh
# Runs in ktr's place: runs ktr, and fails where the listing takes the folder at the temporary
# name for a leftover it writes anew.
"$KTR" "$@"
status=$?
if grep -q "a file left unfinished by an earlier run" design.out; then
  echo "the folder design.OLC.new was taken for a leftover"
  exit 9
fi
exit $status
