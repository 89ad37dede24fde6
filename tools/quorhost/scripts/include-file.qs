# The include procedure's dialog is the common open dialog: the user first
# picks a file that is not there (the dialog refuses it and stays open),
# then one that is, and the command is submitted.  The next time the
# dialog starts from the kept name; cancelling it submits nothing.
init
mkdir "C:\\SYNTAX"
writefile "C:\\SYNTAX\\START.QSS"
menu 275
filedialog choose "C:\\SYNTAX\\MISSING.QSS"
filedialog choose "C:\\SYNTAX\\START.QSS"
menu 275
filedialog cancel
quit
