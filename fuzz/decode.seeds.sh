#!/usr/bin/env bash
# Seeds too large to keep in the sources, written into folder $1: a start line
# of 520000 numbers (1040 KB, just under the decode command's 1 MiB cap), which a
# decoder quadratic in a line's length does not finish within the timeout.
set -euo pipefail
{
  printf '; INITS$\r\n'
  awk 'BEGIN { for (i = 0; i < 520000; ++i) printf "A+" }'
  printf '$\r\n;MOONS TotRise(3)|TotSet(3)-$\r\n'
} >"$1/long-start-line.txt"
