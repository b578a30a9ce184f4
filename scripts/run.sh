#!/bin/sh
# The main job: the monthly summary of a statement.
set -e
FILE=${1:-samples/sample.csv}
exec build/bin/hoshizora-cli summary "$FILE"
