#!/usr/bin/env bash
# The core's routines are reentrant only while the core library holds no writable object of
# static storage: several evaluations run at once on threads (calorvex evaluate --jobs).
# Lists what nm places in .bss or .data of the archive, guard variables, vtables and type
# information aside, and fails when anything is left. A table of pointers lands there too
# (it needs relocating): hold its texts as arrays instead.
set -euo pipefail
archive=$1
found=$(nm -C "$archive" | awk '$2 ~ /^[bBdD]$/' | grep -vE 'guard variable for|vtable for|typeinfo (name )?for' || true)
if [[ -n $found ]]; then
    echo "writable objects of static storage in $(basename "$archive"):"
    echo "$found"
    exit 1
fi
echo "no writable objects of static storage in $(basename "$archive")"
