# The export dialog names a temporary output file: its button puts the
# engine's temporary directory and the file name into the edit.  The engine
# writes the file when the command runs, and shut-down deletes it again.
init
menu 155
click 41
show 75
click 1
# the engine writes the output file
writefile "C:\\TEMP\\EXPORT.TMP"
exists "C:\\TEMP\\EXPORT.TMP"
quit
