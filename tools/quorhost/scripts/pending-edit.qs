# An edit the user must correct before anything else.  The package's own
# module finds the title wrong and marks its edit in the procedure table:
# the next act on another control is refused with alert 1010 and the
# title's text selected, so the Clear button's text action does not run.
# After the alert the edit counts as focused again, and the next act goes
# on as usual: the title loses the focus and Clear empties it.
init
menu 105
type 101 "Quarterly report"
focus 1
pendingedit 101
click 42
show 101
click 42
show 101
type 101 "Sales"
click 1
# Cancel drops the mark without an alert
menu 105
pendingedit 101
click 2
quit
