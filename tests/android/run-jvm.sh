#!/bin/sh
# One scenario of the Java VM driver under -Xcheck:jni; fails on a non-zero
# exit or on any line the VM's JNI checking printed.
#   run-jvm.sh JAVA LAUNCHER_DIR APP_CLASSPATH LIBDIR SCENARIO RESOURCE_DIR WORK_DIR SITE
java=$1 launcher=$2 classpath=$3 libdir=$4 scenario=$5 res=$6 work=$7 site=$8
rm -rf "$work" && mkdir -p "$work" || exit 1
log="$work/jvm.log"
# File names with Chinese in them need a UTF-8 locale for the VM.
LC_ALL=C.UTF-8 "$java" -Xcheck:jni -Djava.library.path="$libdir" -Dlaotie.site="$site" \
  -cp "$launcher" AppLauncher "$classpath" com.qunse.test.Driver "$scenario" "$res" "$work" >"$log" 2>&1
status=$?
cat "$log"
if [ $status -ne 0 ]; then
  echo "android jvm $scenario: the Java VM exited with status $status"
  exit 1
fi
if grep -nE 'WARNING|FATAL ERROR|Exception in thread' "$log"; then
  echo "android jvm $scenario: -Xcheck:jni reported the lines above"
  exit 1
fi
