# The whole game as a player walks it, written as the client's input script (the steps of the
# black-box test, timed by waits): at the server list (status "listed") it registers an account
# "measure" on the list's first row, reaches the menu, takes the first area's first board, asks the
# room for two computer players and starts; in the battle it aims and fires in each of its turns up to
# the result (status "result"), opens a gift box, reveals them all and comes back to the room (status
# "back-in-room"), where it ends. Sourced by the measuring scripts.

# Writes the script to the file $1.
write_whole_game_script() {
cat >"$1" <<'EOF'
wait text "Bản cập nhật mới nhất" 60s
after 0 status listed
after 2 keyDown Enter
after 2 keyUp Enter
wait nodialog 60s
after 2 touchDown 360 548
after 2 touchUp 360 548
after 5 keyDown Enter
after 2 keyUp Enter
wait text "Cấu hình đồ họa" 60s
wait nodialog 60s
after 2 keyDown Enter
after 2 keyUp Enter
wait text "Qua nhanh" 60s
after 2 keyDown F2
after 2 keyUp F2
wait text "Đăng nhập" 60s
after 10 touchDown 460 868
after 2 touchUp 460 868
wait text "Email" 60s
after 60 touchDown 418 730
after 2 touchUp 418 730
wait input 30s
after 2 type "measure"
after 2 keyDown Enter
after 1 keyUp Enter
after 60 touchDown 418 786
after 2 touchUp 418 786
after 20 touchDown 418 786
after 2 touchUp 418 786
wait input 30s
after 2 type "measuremail"
after 2 keyDown Enter
after 1 keyUp Enter
after 60 touchDown 418 842
after 2 touchUp 418 842
after 20 touchDown 418 842
after 2 touchUp 418 842
wait input 30s
after 2 type "Mat-khau-9"
after 2 keyDown Enter
after 1 keyUp Enter
after 10 keyDown Enter
after 2 keyUp Enter
wait text "Đăng ký thành công" 60s
after 2 keyDown Enter
after 2 keyUp Enter
wait screen MenuScr 120s
after 20 keyDown Enter
after 2 keyUp Enter
wait text "ĐẾN KHU VỰC" 60s
after 10 keyDown Enter
after 2 keyUp Enter
wait text "Khu tân binh" 60s
after 10 keyDown Enter
after 2 keyUp Enter
wait text "Sân 1" 60s
after 20 keyDown Enter
after 2 keyUp Enter
wait screen PrepareScr 60s
after 30 touchDown 110 50
after 2 touchUp 110 50
wait input 30s
after 2 type "bot 2"
after 2 keyDown Enter
after 1 keyUp Enter
wait text "BOT" 60s
after 30 keyDown F2
after 2 keyUp F2
wait screen GameScr 60s
EOF
for turn in $(seq 40); do
  cat >>"$1" <<EOF
wait turn 180s
after 5 keyDown Up
after $((12 + turn % 3 * 6)) keyUp Up
after 5 keyDown Enter
after $((40 + turn % 4 * 5)) keyUp Enter
EOF
done
cat >>"$1" <<'EOF'
wait result 180s
after 0 status result
wait screen LuckyGifrScreen 60s
after 10 touchDown 310 190
after 2 touchUp 310 190
after 5 keyDown Enter
after 2 keyUp Enter
wait got -17 60s
after 30 keyDown F1
after 2 keyUp F1
wait text "XP" 60s
after 20 keyDown F2
after 2 keyUp F2
wait screen PrepareScr 60s
after 20 status back-in-room
after 30 exit
EOF
}
