/*
 * Stores the wording of the interface and hands it out by reference, choosing the language at the
 * moment of the call. A getter owns a static Text for a single string or a static Rows for a
 * table; both pass their stored variants to pick, which reads the shared Language::language and
 * returns the matching entry or the first one. Most getters are written by the VK2_TEXT macro;
 * signIn is spelled out because it also logs its caller, areReady because it borrows another
 * getter's text, and the tables because they return lists. No set-up call is needed, since a text
 * comes into being when its getter first runs.
 */
#include "model/Language.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Log.h"

namespace {

// The variant of the active language. A language a text was never written in reads as
// Vietnamese, the one language every text has, so no language value can index past the end.
template <typename T>
const T& pick(const std::vector<T>& variants) {
    // Language::language is public and can hold any number, so it is copied once: the range check
    // and the index below then work on the same value.
    const int32_t i = Language::language;
    // The sign is tested before the cast because size_t cannot hold a negative number. With
    // language 1, a text of two variants passes (1 < 2) and gives variants[1]; a text of one
    // variant fails (1 < 1) and gives the front. Languages -1 and 5 give the front as well.
    // front() needs at least one element: both Text constructors ensure that, and a Rows must be
    // built with at least one row. The result refers into the caller's vector, so that vector must
    // outlive it.
    return i >= 0 && static_cast<size_t>(i) < variants.size() ? variants[i] : variants.front();
}

// One text: [0] Vietnamese, [1] English where there is one.
class Text {
public:
    // Chosen when VK2_TEXT gets a single literal. The characters are copied into an owned string,
    // so the view only has to be valid during construction. The list then has size 1, and any
    // language other than 0 falls back to this entry.
    explicit Text(std::string_view vi) : variants_{std::string(vi)} {}
    // Chosen when VK2_TEXT gets two literals, as for usingPhone and makeFriend. The argument order
    // fixes the index, so Vietnamese must come first: swapping the two would show English under
    // language 0 and as the fallback. The std::string conversions are written out because a
    // string_view does not turn into a string implicitly.
    Text(std::string_view vi, std::string_view en) : variants_{std::string(vi), std::string(en)} {}
    // The choice is made on every call and not stored, so a new language value shows at the next
    // call. A reference fetched earlier keeps pointing at the variant chosen then, so code that
    // holds on to one would have to ask again after a switch.
    const std::string& get() const { return pick(variants_); }

private:
    // Position is the language number. The list is filled by the constructor and not touched
    // again, which keeps the references given out by get() valid for as long as the Text lives;
    // adding entries later could move the strings and leave those references dangling.
    std::vector<std::string> variants_;
};

// One list of texts per language: [0] the Vietnamese row, [1] the English row where there is one.
class Rows {
public:
    // The outer braces at the point of use list the languages and each inner pair is one
    // language's row, so a table in Vietnamese alone still needs both pairs. The rows are copied
    // out of the initializer list, whose own elements are gone once construction ends.
    explicit Rows(std::initializer_list<std::vector<std::string>> rows) : rows_(rows) {}
    // Falls back by whole row, not by entry: if an English row exists it is returned as it is,
    // even where it is shorter than the Vietnamese one. A translated row therefore needs the same
    // length and order as row 0, or an index that fits one language would miss in the other.
    const std::vector<std::string>& get() const { return pick(rows_); }

private:
    // The first index is the language, the second the entry within the table: in the items table,
    // rows_[0][7] is "Lựu đạn". As with Text, it must stay unchanged after construction because
    // callers hold references to its rows.
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace

// Each getter keeps its text in a function-local static: built on first use, thread-safe to
// build, and never copied afterwards.
#define VK2_TEXT(getter, ...)                \
    const std::string& Language::getter() {  \
        static const Text text{__VA_ARGS__}; \
        return text.get();                   \
    }

// Texts already built need no rebuilding, because they keep all their variants and the getters
// look at the language on each call. The write is to a plain integer without a lock, so it must
// not run while another thread is calling a getter.
void Language::reset() {
    // Must match the initial value in the class declaration, and is also the index of the
    // Vietnamese variant.
    language = 0;
}

// Soft keys and the answers of dialogs.
VK2_TEXT(yes, "Có")
VK2_TEXT(no, "Không")
VK2_TEXT(select, "Chọn")
VK2_TEXT(close, "Đóng")
VK2_TEXT(back, "Trở ra")
VK2_TEXT(exit, "Thoát")
VK2_TEXT(update, "Cập nhật")
VK2_TEXT(delete_, "Xoá")
VK2_TEXT(enter, "Vào")
VK2_TEXT(join, "Tham gia")
VK2_TEXT(see, "Xem")
VK2_TEXT(more, "Xem thêm")
VK2_TEXT(use, "Dùng")
VK2_TEXT(buy, "Mua")
VK2_TEXT(detail, "Chi tiết")
VK2_TEXT(xacnhan, "Xác nhận")
VK2_TEXT(lamlai, "Làm lại")
VK2_TEXT(forward, "Qua nhanh")
VK2_TEXT(begin, "Bắt đầu")
VK2_TEXT(areYouSure, "Bạn có chắc không ?")

// Waiting, connection and version notices.
VK2_TEXT(pleaseWait, "Xin chờ...")
VK2_TEXT(connecting, "Đang kết nối")
VK2_TEXT(reConnect, "Kết nối mạng không ổn định. Bạn có muốn chờ!")
VK2_TEXT(connectFail, "Kết nối thất bại, xin kiểm tra đường truyền.")
VK2_TEXT(mapImageFail, "Không tải được hình của bản đồ, trận đấu có thể thiếu mặt đất.")
VK2_TEXT(noTimeRespond, "Không có phản hồi từ Server")
VK2_TEXT(download, "Đang tải dữ liệu...")
VK2_TEXT(loading, "Đang bắt đầu")
VK2_TEXT(starting, "Đang bắt đầu...")
VK2_TEXT(logging, "Đang đăng nhập")
VK2_TEXT(getRoomlist, "Lấy danh sách phòng")
VK2_TEXT(gettingList, "Lấy danh sách...")
VK2_TEXT(adding, "Đang thêm")
VK2_TEXT(searching, "Đang tìm người bạn này...")
VK2_TEXT(deleting, "Đang xóa...")
VK2_TEXT(trading, "Đang giao dịch...")
VK2_TEXT(updateServer, "Bản cập nhật mới nhất")
VK2_TEXT(backVersion, "Bạn đang dùng phiên bản cũ. Xin tải bản mới nhất để chơi tiếp.")
VK2_TEXT(Question, "Một số máy cần thoát game để thực hiện thao tác này. bạn muốn thoát không?")

// Login, registration and the account.
const std::string& Language::signIn(const char* callerFile, int callerLine, const char* callerFunction) {
    base::Log::out(std::string("Called by: ") + callerFile + ':' + std::to_string(callerLine) + " (" +
                   callerFunction + ")");
    // The same first-use static that the macro writes, kept apart from the logging above so that
    // the text is built once while the log line repeats.
    static const Text text{"Đăng nhập"};
    return text.get();
}
// Back to the macro, which suits getters without parameters that do nothing but return their text.
// The name given must also be declared in the class, otherwise the generated definition does not
// compile.
VK2_TEXT(reg, "Đăng ký")
VK2_TEXT(id, "Tên TK")
VK2_TEXT(pass, "Mật khẩu")
VK2_TEXT(email_phone, "Email")
VK2_TEXT(remember, "Nhớ")
VK2_TEXT(forgotPass, "Quên mật khẩu")
VK2_TEXT(callhotline, "Gọi hotline")
VK2_TEXT(idPlease, "Nhập Game ID muốn đăng nhập.")
VK2_TEXT(passPlease, "Nhập password để đăng nhập.")
VK2_TEXT(dangkySucceed, "Đăng kí thành công")
VK2_TEXT(dangkyFail, "Đăng kí không thành công")
VK2_TEXT(dangKyGam, "Mời bạn vào web để đăng kí")
VK2_TEXT(ExistsNick, "Tài khoản đã có người sử dụng")
VK2_TEXT(createCharName, "Nhập vào tên tài khoản")
VK2_TEXT(usingPhone, "Có phải bạn đang dùng số điện thoại đăng ký tài khoản không?",
         "Are you using the phone number to register your account?")
VK2_TEXT(usingPhone2, "Bạn phải dùng số điện thoại đăng ký tài khoản để lấy lại mật khẩu.")
VK2_TEXT(chonmaychu, "Chọn máy chủ")
VK2_TEXT(xoadulieu, "Xóa dữ liệu tạm")
VK2_TEXT(changePass, "ĐỔI PASSWORD")
VK2_TEXT(oldPass, "Mật khẩu cũ: ")
VK2_TEXT(newPass, "Mật khẩu mới: ")
VK2_TEXT(retypeNewPass, "Nhập lại mật khẩu mới: ")
VK2_TEXT(plOldPass, "Bạn phải nhập mật khẩu cũ.")
VK2_TEXT(plNewPass, "Bạn phải nhập mật khẩu mới.")
VK2_TEXT(plRetypeNewPass, "Bạn phải nhập lại mật khẩu mới")
VK2_TEXT(newPassNotMath, "Nhập sai mật khẩu mới")

// Entries and questions of the main menu.
VK2_TEXT(startGame, "BẮT ĐẦU")
VK2_TEXT(playnow, "CHƠI NGAY")
VK2_TEXT(CUAHANG, "CỬA HÀNG")
VK2_TEXT(event, "SỰ KIỆN")
VK2_TEXT(charge, "NẠP TIỀN")
VK2_TEXT(BIETDOI, "BIỆT ĐỘI")
VK2_TEXT(information, "XEM THÔNG TIN")
VK2_TEXT(option, "CẤU HÌNH")
VK2_TEXT(toArea, "ĐẾN KHU VỰC")
VK2_TEXT(selectCharactor, "CHỌN NHÂN VẬT")
VK2_TEXT(NANGCAP, "NÂNG CẤP")
VK2_TEXT(INVENTORY, "TRANG BỊ")
VK2_TEXT(training, "LUYỆN TẬP")
VK2_TEXT(QUAYSO, "QUAY SỐ")
VK2_TEXT(shop, "CỬA HÀNG ITEM")
VK2_TEXT(shop_eq, "TRANG BỊ")
VK2_TEXT(DODACBIET, "ĐỒ ĐẶC BIỆT")
VK2_TEXT(ITEM_DOI, "ITEM ĐỘI")
VK2_TEXT(topScore, "BẢNG XẾP HẠNG")
VK2_TEXT(FRIEND, "BẠN BÈ")
VK2_TEXT(TOPCLAN, "TOP ĐỘI")
VK2_TEXT(achievement, "NHIỆM VỤ")
VK2_TEXT(banthan, "BẢN THÂN")
VK2_TEXT(MESS, "TIN NHẮN")
VK2_TEXT(emptyRoom, "CHỌN KHU VỰC")
VK2_TEXT(bossbattle, "ĐẤU TRÙM")
VK2_TEXT(topCaothu, "CAO THỦ")
VK2_TEXT(topDaiGiaXu, "ĐẠI GIA XU")
VK2_TEXT(topDaigiaLuong, "ĐẠI GIA LƯỢNG")
VK2_TEXT(topCaothuTuan, "CAO THỦ TUẦN")
VK2_TEXT(topXuTuan, "ĐẠI GIA TUẦN")
VK2_TEXT(otherGame, "GAME KHÁC")
VK2_TEXT(vaoxemtin, "Bạn có muốn thoát game để vào xem tin tức không?")
VK2_TEXT(chuacodoi, "Bạn chưa có đội, bạn có muốn đăng kí vào đội không")
VK2_TEXT(wantExit, "Bạn có muốn thoát ra không ?")

// Settings.
VK2_TEXT(amthanh, "âm thanh")
VK2_TEXT(vibrate, "Rung")
VK2_TEXT(imageQuality, "Chất lượng ảnh")
VK2_TEXT(graphicQuality, "Cấu hình đồ họa")
VK2_TEXT(macdinh, "Mặc định")
VK2_TEXT(khac, "Khác")
VK2_TEXT(soundOn, "Bật")
VK2_TEXT(soundOff, "Im lặng")

const std::vector<std::string>& Language::quality() {
    // Position is the quality level, so both rows must keep the same order: index 2 is "Thấp"
    // under language 0 and "Low" under language 1. Reordering one row alone would make the same
    // index mean different levels in the two languages.
    static const Rows rows{{"Cao", "Vừa", "Thấp"}, {"High", "Medium", "Low"}};
    return rows.get();
}

// Areas, boards and the room before a battle.
VK2_TEXT(createZone, "Tạo khu vực")
VK2_TEXT(random, "Ngẫu nhiên")
VK2_TEXT(area, "Khu vực")
VK2_TEXT(battleArea, "Khu vực chơi")
VK2_TEXT(room, "Phòng")
VK2_TEXT(ROOM, "PHÒNG")
VK2_TEXT(findArea, "Tìm khu vực")
VK2_TEXT(nhapKhuVuc, "Nhập khu vực")
VK2_TEXT(nhapSoPhong, "Nhập số phòng")
VK2_TEXT(selectMap, "Chọn bản đồ")
VK2_TEXT(findFriend, "Tìm bạn chơi")
VK2_TEXT(changeTeam, "Đổi phe")
VK2_TEXT(makeFriend, "Kết bạn", "Make friends")
VK2_TEXT(friends, "Bạn bè")
VK2_TEXT(message, "Tin nhắn")
VK2_TEXT(leaveBattle, "Rời trận chiến")
VK2_TEXT(setBoardName, "Đặt tên trận chiến")
VK2_TEXT(setBoardNamefinish, "Đã đặt xong")
VK2_TEXT(setPerson, "Đặt số người")
VK2_TEXT(setMoney, "Đặt tiền cược")
VK2_TEXT(setPass, "Đặt mật khẩu")
VK2_TEXT(setPassed, "Đã đặt mật khẩu")
VK2_TEXT(totalstakes, "Số tiền")
VK2_TEXT(boss, "chủ")
VK2_TEXT(ready, "Sẵn sàng")
const std::string& Language::areReady() {
    // Returns the very string object that ready() owns, so the two captions cannot drift apart and
    // a change to the wording of ready() shows in both. Giving them different texts means
    // replacing this call with a text of its own.
    return ready();
}
// Easily confused with notReady below: this is a shortened label, while notReady is a full
// sentence saying that the players are not all ready yet.
VK2_TEXT(noReady, "Ko s.sàng")
VK2_TEXT(notReady, "Mọi người chưa sẵn sàng")
VK2_TEXT(cannotReady, "Bạn không thể sẵn sàng do không đủ tiền")
VK2_TEXT(cannotKick, "Không thể kick vì người này đã sẵn sàng")
VK2_TEXT(cannotLeave, "Bạn không thể rời trận chiến khi đang sẵn sàng")
VK2_TEXT(chonItem, "Chọn item")

// The battle: its menu, overlays and results.
VK2_TEXT(CONTINUE, "TIẾP TỤC")
VK2_TEXT(USEITEM, "DÙNG ITEM")
VK2_TEXT(SPECIAL, "KĨ NĂNG ĐẶC BIỆT")
VK2_TEXT(battaticon, "BẬT/TẮT ICON ĐỘI")
VK2_TEXT(SKIP, "BỎ LƯỢT")
VK2_TEXT(LEAVEBATTLE, "RỜI TRẬN CHIẾN")
VK2_TEXT(cameraMode, "Chế độ Camera")
VK2_TEXT(windAngle, "Gió góc")
VK2_TEXT(WIN, "BẠN ĐÃ THẮNG !")
VK2_TEXT(LOSE, "BẠN ĐÃ THUA !")
VK2_TEXT(RAW, "HÒA !")
VK2_TEXT(youWillLose, "Bạn sẽ bị xử thua, bạn có muốn thoát ra không ?")
VK2_TEXT(viewScore, "Xem thành tích...")
VK2_TEXT(setting, "Cài đặt...")
VK2_TEXT(empty, "Số lượng item này đã hết. Xin hãy mua thêm từ của hàng.")
VK2_TEXT(buyMoreBag, "Xin mua thêm túi đồ tại cửa hàng.")
VK2_TEXT(notEnoughMoney, "Bạn không đủ tiền.")

const std::vector<std::string>& Language::items() {
    // Indexed by item number; numbers 14 and 15 carry the same name.
    static const Rows rows{{
        "Phục hồi HP",      // 0
        "Teleport",         // 1
        "Bắn x2",           // 2
        "Di chuyển x2",     // 3
        "Tàng hình",        // 4
        "Ngưng gió",        // 5
        "Bom phá đất",      // 6
        "Lựu đạn",          // 7
        "Bom hủy diệt",     // 8
        "Tơ nhện",          // 9
        "HP đồng đội",      // 10
        "Đạn trái phá",     // 11
        "Túi đựng item 1",  // 12
        "Túi đựng item 2",  // 13
        "Túi đựng item 3",  // 14
        "Túi đựng item 3",  // 15
        "Đạn Lazer",        // 16
        "Đạn vòi rồng",     // 17
        "Chuột gắn bom",    // 18
        "Tên lửa",          // 19
        "Đạn xuyên đất",    // 20
        "Sao băng",         // 21
        "Mưa đạn",          // 22
        "Khoang đất",       // 23
        "Tự sát",           // 24
        "Bom mù",           // 25
        "Khoang đất 2",     // 26
        "UFO",              // 27
        "Đóng băng",        // 28
        "Khói độc",         // 29
        "Tơ nhện 2",        // 30
        "Bom hẹn giờ",      // 31
        "HP 50%",           // 32
        "HD 100%",          // 33
        "Vô hình",          // 34
        "Ma cà rồng",       // 35
        "Rock man",         // 36
        "Cyber girl",       // 37
    }};
    // The row has 38 entries, so valid item numbers are 0 to 37; nothing here checks them, and the
    // caller must do so before indexing. A new name belongs at the end, since inserting one in the
    // middle would shift every later item to the wrong name. Because 14 and 15 share a name, a
    // name cannot be turned back into a number. There is just the Vietnamese row, so language 1
    // also gets it.
    return rows.get();
}

// Characters, equipment, the inventory and crafting.
VK2_TEXT(bulletNumber, "Số đạn")
VK2_TEXT(damage, "Sát thương")
VK2_TEXT(windEffect, "Ma sát gió")
VK2_TEXT(buyCharactor, "Bạn có muốn sở hữu nhân vật này không? Bạn đang có ")
VK2_TEXT(heath, "Sinh lực")
VK2_TEXT(dam, "Sức mạnh")
VK2_TEXT(defend, "Phòng thủ")
VK2_TEXT(lucky, "May mắn")
VK2_TEXT(team, "Đồng đội")
VK2_TEXT(sinhluc, "Sinh lực")
VK2_TEXT(sucmanh, "Sức mạnh")
VK2_TEXT(phongthu, "Phòng thủ")
VK2_TEXT(mayman, "May mắn")
VK2_TEXT(dongdoi, "Đồng đội")
VK2_TEXT(diemdongdoi, " điểm đồng đội")
VK2_TEXT(trangbi, "Trang bị")
VK2_TEXT(ruongdo, "Rương đồ")
VK2_TEXT(beNotInventory, "Chưa có đồ trong rương")
VK2_TEXT(saveEquip, "Bạn có muốn lưu trạng thái này không ?")
VK2_TEXT(noticGiahanTrangBi, "Trang bị của bạn đã hết hạn. Xin hãy gia hạn!")
VK2_TEXT(expr, "Ngày hết hạn")
VK2_TEXT(eSlot, "Slot trống")
VK2_TEXT(banphaitren, "Bạn phải trên level ")
VK2_TEXT(moicothe, " mới có thể sử dụng trạng bị này")
VK2_TEXT(kethop, "Kết hợp")
VK2_TEXT(fomula, "Công thức")
VK2_TEXT(congthuccap, "Công thức cấp")
VK2_TEXT(congthucchetao, "CÔNG THỨC CHẾ TẠO")
VK2_TEXT(levelRequire, "Level yêu cầu")
VK2_TEXT(chedo, "Chế đồ")
VK2_TEXT(nhapsoluong, "Nhập số lượng")

// Shops, prices and money.
VK2_TEXT(cuahang, "Cửa hàng")
VK2_TEXT(shoptrangbi, "Shop trang bị")
VK2_TEXT(shoDacBiet, "Shop đặc biệt")
VK2_TEXT(price, "Giá")
VK2_TEXT(freeItem, "Miễn phí")
VK2_TEXT(having, "Đang có")
VK2_TEXT(per, "cái")
VK2_TEXT(gio, "giờ")
VK2_TEXT(ngay, "ngày")
VK2_TEXT(time, "Thời gian")
VK2_TEXT(dathang, "Đặt hàng")
VK2_TEXT(muaXu, "Mua bằng xu")
VK2_TEXT(muaLuong, "Mua bằng lượng")
VK2_TEXT(muavasudung, "Bạn có chắc muốn mua và sử dụng item này không ?")
VK2_TEXT(bancochac, "Bạn có chắc muốn mua với giá ")
VK2_TEXT(howMuch, "Bạn sẽ mua bao nhiêu ?")
VK2_TEXT(chicothe, "Chỉ có thể mang theo ")
VK2_TEXT(itemnay, " item này")
VK2_TEXT(fullItem, "Item này đã đầy.")
VK2_TEXT(thanks, "Cám ơn bạn đã mua hàng!")
VK2_TEXT(noMoney, "Bạn chưa đủ tiền để mua, vui lòng quay lại sau.")
VK2_TEXT(kocotien, "Bạn chưa đủ tiền để mua.")
VK2_TEXT(onlyHave, "Bạn chỉ có ")
VK2_TEXT(xu, " xu")
VK2_TEXT(luong, " lượng")
VK2_TEXT(luong2, "lg")
VK2_TEXT(money, "Tiền")
VK2_TEXT(name, "Tên")
VK2_TEXT(cup, "Cúp")

// Lucky games and missions.
VK2_TEXT(quay, "Quay")
VK2_TEXT(muctien, "Mức tiền")
VK2_TEXT(bancomuon, "Bạn có muốn chơi quay số với giá ")
VK2_TEXT(xinchucmung, "Xin chúc mừng, phần thưởng của bạn là ")
VK2_TEXT(lansau, "Chúc may mắn lần sau")
VK2_TEXT(mission, "Nhiệm vụ")
VK2_TEXT(missionComplete, "Hoàn thành")
VK2_TEXT(nhanthuong, "Nhận thưởng")

// Clans.
VK2_TEXT(topClan, "Top đội")
VK2_TEXT(clanSize, "Chưa có clan")
VK2_TEXT(cantsee, "Không thể xem thông tin")
VK2_TEXT(doitruong, "Đội trưởng")
VK2_TEXT(thanhvien, "Thành viên")
VK2_TEXT(ngansach, "Ngân sách")
VK2_TEXT(ngaythanhlap, "Ngày thành lập")
VK2_TEXT(goptienXu, "Góp tiền xu")
VK2_TEXT(goptienLuong, "Góp tiền lượng")
VK2_TEXT(nhapsoxu, "Nhập số xu đóng góp")
VK2_TEXT(nhapsoLuong, "Nhập số lượng đóng góp")
VK2_TEXT(clanItem, "Vui lòng vào cửa hàng để mua item")
VK2_TEXT(THANHVIENDOI, "THÀNH VIÊN ĐỘI")

// Friends, player lists and private messages.
VK2_TEXT(addFriend, "Thêm bạn")
VK2_TEXT(deleteFriend, "Xóa bạn")
VK2_TEXT(inputName, "Nhập tên bạn muốn thêm:")
VK2_TEXT(input4, "Bạn phải nhập ít nhất 4 ký tự")
VK2_TEXT(them, "Thêm")
VK2_TEXT(vao, "vào danh sách bạn bè")
VK2_TEXT(notFindID, "Không tìm thấy nick bạn vừa nhập")
VK2_TEXT(addFriendSuccess, "Thêm bạn thành công")
VK2_TEXT(isExist, "Không thể thêm người này vì đã có sẵn.")
VK2_TEXT(cannotaddFriend, "Không thể thêm bạn vì đã có quá nhiều bạn.")
VK2_TEXT(deleteFriendSc, "Xóa bạn")
VK2_TEXT(cannotdelete, "Không thể xóa người này.")
VK2_TEXT(chuacoban, "Bạn chưa có bạn")
VK2_TEXT(xinchonmenu, "Xin chọn Menu/Thêm bạn")
VK2_TEXT(themtuphongcho, "hoặc thêm từ phòng chờ.")
VK2_TEXT(moichoi, "Mời chơi")
VK2_TEXT(invited, "Đã mời chơi")
VK2_TEXT(sendMess, "Nhắn tin")
VK2_TEXT(sendTo, "Gửi đến ")
VK2_TEXT(hasSent, "Đã gửi tin nhắn")
VK2_TEXT(justSent, "Bạn vừa gửi tin. Xin chờ giây lát để có thể gửi thêm một tin nữa")
VK2_TEXT(sendSuccess, "Gửi tin nhắn thành công")
VK2_TEXT(sendFail, "Gửi tin nhắn thất bại")
VK2_TEXT(reply, "Trả lời")
VK2_TEXT(newMess, "Soạn tin mới")
VK2_TEXT(deleteAll, "Xóa hết")
VK2_TEXT(toNewMess, "Để soạn tin mới, xin vào mục Bạn Bè rồi chọn nhắn tin")
VK2_TEXT(noMess1, "(không có tin đến)")
VK2_TEXT(noMess2, "Để gửi tin đi, xin")
VK2_TEXT(noMess3, "vào mục Bạn bè")
VK2_TEXT(chatAll, "chat với toàn đội")

const std::vector<std::string>& Language::top() {
    // Position selects the title, from 0 for the rich players to 3 for the invitations, so the
    // order must stay in step with the numbers callers use. With a single row, language 1 fails
    // the range check (1 < 1) and gets these same titles.
    static const Rows rows{{"TOP ĐẠI GIA", "BẢNG THÀNH TÍCH", "DANH SÁCH BẠN BÈ", "DANH SÁCH MỜI BẠN"}};
    // Hands out the stored row itself, not a copy, so callers can index it directly without
    // allocating.
    return rows.get();
}

// Top-up.
VK2_TEXT(payMethod, "Hình thức nạp tiền")
VK2_TEXT(seriNumber, "Số seri")
VK2_TEXT(pinNumber, "Mã số thẻ (PIN)")
VK2_TEXT(inputSeri, "Bạn phải nhập số seri")
VK2_TEXT(inputPin, "Bạn phải nhập mã số thẻ (PIN)")
VK2_TEXT(sendMessMoney, "Đang gửi tin nhắn nạp tiền.")
VK2_TEXT(sendMoneySucc,
         "Đã nạp tiền xong. Xin chờ tin nhắn xác nhận. Lưu ý bạn chỉ nạp được 3 lần trong 5 phút.")
VK2_TEXT(sendSMSFail, "Không thể gởi tin nhắn. Xin kiểm tra tiền và thử khởi động lại game.")
VK2_TEXT(autoOpen, "Nếu điện thoại không tự mở trình duyệt, xin vui lòng tắt Vuko Vorq")

// The tutorial, shown one text after another by the training battle.
VK2_TEXT(training1, "Xin chào các bạn đến với phần luyện tập của VUKOVORQ.")
VK2_TEXT(training2, "Dùng các phím mũi tên qua lại để điều khiển nhân vật. Hãy thử xem.")
VK2_TEXT(trainin3, "Thanh lực màu xanh bên dưới cho biết quãng đường bạn có thể đi.")
VK2_TEXT(training4, "Dùng các phím mũi tên lên xuống để nhắm. Nhấn và giữ phím giữa để canh lực và bắn.")
VK2_TEXT(training5, "Hãy cố gắng bắn rơi tên lính đối thủ của bạn.")
VK2_TEXT(training6, "Khi bạn bị bắn hết máu. Bạn có thể chọn mục Dùng Item từ MENU. Hãy thử bơm máu")
VK2_TEXT(training7, "Xin chúc mừng. Bạn đã có thể tham gia cuộc chiến ngay bây giờ. Còn chờ gì nữa?")

#undef VK2_TEXT
