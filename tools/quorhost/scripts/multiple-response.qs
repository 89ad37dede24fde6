# A multiple-response set is defined and counted: hours and jobsat make the
# set JOBS, counting the value 1.  Once the set is kept, the frequencies of
# sets are on the menu; their dialog offers the set, and its OK hands the
# set's definition to the command.
init
menu 198
select 100 5 8
click 110
type 200 "JOBS"
type 210 "Jobs held"
type 150 "1"
show 220
click 220
show 120
show 250
click 1
menus
menu 192
click 120
show 150
click 1
quit
