#pragma once
// The texts of the user interface: captions, soft-key labels, menu entries, prompts,
// confirmations, errors and the tutorial. The interface is Vietnamese; three entries
// (`makeFriend`, `usingPhone` and the `quality` table) also have an English variant.
//
// Every text is reached through its own static getter, which returns the variant of the active
// language `Language::language` (0 Vietnamese, 1 English). Nothing changes the language, so in
// practice every getter returns Vietnamese. The texts are built on first use and never change,
// so getters need no lock and may be called from any thread; each returns a reference to the
// same string on every call.
//
// Texts that begin or end with a space (" xu", "Bạn chỉ có ", ...) are meant to be joined with
// numbers, names and other texts as they are: callers add no separators of their own.
//
// There are no instances of Language.

#include <cstdint>
#include <string>
#include <vector>

class Language {
public:
    // Active language: 0 Vietnamese, 1 English. Starts at 0 and nothing in the game changes it.
    static inline int32_t language = 0;

    // Restores the start value of `language`.
    static void reset();

    // Soft keys and the answers of dialogs.
    static const std::string& yes();
    static const std::string& no();
    static const std::string& select();
    static const std::string& close();
    static const std::string& back();
    static const std::string& exit();
    static const std::string& update();
    // "delete" is a C++ keyword: the text field's delete command.
    static const std::string& delete_();
    static const std::string& enter();
    static const std::string& join();
    static const std::string& see();
    static const std::string& more();
    static const std::string& use();
    static const std::string& buy();
    static const std::string& detail();
    static const std::string& xacnhan();
    static const std::string& lamlai();
    static const std::string& forward();
    static const std::string& begin();
    static const std::string& areYouSure();

    // Waiting, connection and version notices.
    static const std::string& pleaseWait();
    static const std::string& connecting();
    static const std::string& reConnect();
    static const std::string& connectFail();
    static const std::string& mapImageFail();
    static const std::string& noTimeRespond();
    static const std::string& download();
    static const std::string& loading();
    static const std::string& starting();
    static const std::string& logging();
    static const std::string& getRoomlist();
    static const std::string& gettingList();
    static const std::string& adding();
    static const std::string& searching();
    static const std::string& deleting();
    static const std::string& trading();
    static const std::string& updateServer();
    static const std::string& backVersion();
    static const std::string& Question();

    // Login, registration and the account.
    // Also logs "Called by: " and the calling code location (base::Log::out).
    // The caller's location comes from the compiler builtins as default arguments (clang 14 has no
    // std::source_location).
    static const std::string& signIn(const char* callerFile = __builtin_FILE(),
                                     int callerLine = __builtin_LINE(),
                                     const char* callerFunction = __builtin_FUNCTION());
    static const std::string& reg();
    static const std::string& id();
    static const std::string& pass();
    static const std::string& email_phone();
    static const std::string& remember();
    static const std::string& forgotPass();
    static const std::string& callhotline();
    static const std::string& idPlease();
    static const std::string& passPlease();
    static const std::string& dangkySucceed();
    static const std::string& dangkyFail();
    static const std::string& dangKyGam();
    static const std::string& ExistsNick();
    static const std::string& createCharName();
    static const std::string& usingPhone();
    static const std::string& usingPhone2();
    static const std::string& chonmaychu();
    static const std::string& xoadulieu();
    static const std::string& changePass();
    static const std::string& oldPass();
    static const std::string& newPass();
    static const std::string& retypeNewPass();
    static const std::string& plOldPass();
    static const std::string& plNewPass();
    static const std::string& plRetypeNewPass();
    static const std::string& newPassNotMath();

    // Entries and questions of the main menu.
    static const std::string& startGame();
    static const std::string& playnow();
    static const std::string& CUAHANG();
    static const std::string& event();
    static const std::string& charge();
    static const std::string& BIETDOI();
    static const std::string& information();
    static const std::string& option();
    static const std::string& toArea();
    static const std::string& selectCharactor();
    static const std::string& NANGCAP();
    static const std::string& INVENTORY();
    static const std::string& training();
    static const std::string& QUAYSO();
    static const std::string& shop();
    static const std::string& shop_eq();
    static const std::string& DODACBIET();
    static const std::string& ITEM_DOI();
    static const std::string& topScore();
    static const std::string& FRIEND();
    static const std::string& TOPCLAN();
    static const std::string& achievement();
    static const std::string& banthan();
    static const std::string& MESS();
    static const std::string& emptyRoom();
    static const std::string& bossbattle();
    static const std::string& topCaothu();
    static const std::string& topDaiGiaXu();
    static const std::string& topDaigiaLuong();
    static const std::string& topCaothuTuan();
    static const std::string& topXuTuan();
    static const std::string& otherGame();
    static const std::string& vaoxemtin();
    static const std::string& chuacodoi();
    static const std::string& wantExit();

    // Settings.
    static const std::string& amthanh();
    static const std::string& vibrate();
    static const std::string& imageQuality();
    static const std::string& graphicQuality();
    static const std::string& macdinh();
    static const std::string& khac();
    static const std::string& soundOn();
    static const std::string& soundOff();
    // The three image-quality levels, high to low.
    static const std::vector<std::string>& quality();

    // Areas, boards and the room before a battle.
    static const std::string& createZone();
    static const std::string& random();
    static const std::string& area();
    static const std::string& battleArea();
    static const std::string& room();
    static const std::string& ROOM();
    static const std::string& findArea();
    static const std::string& nhapKhuVuc();
    static const std::string& nhapSoPhong();
    static const std::string& selectMap();
    static const std::string& findFriend();
    static const std::string& changeTeam();
    static const std::string& makeFriend();
    static const std::string& friends();
    static const std::string& message();
    static const std::string& leaveBattle();
    static const std::string& setBoardName();
    static const std::string& setBoardNamefinish();
    static const std::string& setPerson();
    static const std::string& setMoney();
    static const std::string& setPass();
    static const std::string& setPassed();
    static const std::string& totalstakes();
    static const std::string& boss();
    static const std::string& ready();
    // The same text as ready().
    static const std::string& areReady();
    static const std::string& noReady();
    static const std::string& notReady();
    static const std::string& cannotReady();
    static const std::string& cannotKick();
    static const std::string& cannotLeave();
    static const std::string& chonItem();

    // The battle: its menu, overlays and results.
    static const std::string& CONTINUE();
    static const std::string& USEITEM();
    static const std::string& SPECIAL();
    static const std::string& battaticon();
    static const std::string& SKIP();
    static const std::string& LEAVEBATTLE();
    static const std::string& cameraMode();
    static const std::string& windAngle();
    static const std::string& WIN();
    static const std::string& LOSE();
    static const std::string& RAW();
    static const std::string& youWillLose();
    static const std::string& viewScore();
    static const std::string& setting();
    static const std::string& empty();
    static const std::string& buyMoreBag();
    static const std::string& notEnoughMoney();
    // The names of the 38 battle items, by item number.
    static const std::vector<std::string>& items();

    // Characters, equipment, the inventory and crafting.
    static const std::string& bulletNumber();
    static const std::string& damage();
    static const std::string& windEffect();
    static const std::string& buyCharactor();
    static const std::string& heath();
    static const std::string& dam();
    static const std::string& defend();
    static const std::string& lucky();
    static const std::string& team();
    static const std::string& sinhluc();
    static const std::string& sucmanh();
    static const std::string& phongthu();
    static const std::string& mayman();
    static const std::string& dongdoi();
    static const std::string& diemdongdoi();
    static const std::string& trangbi();
    static const std::string& ruongdo();
    static const std::string& beNotInventory();
    static const std::string& saveEquip();
    static const std::string& noticGiahanTrangBi();
    static const std::string& expr();
    static const std::string& eSlot();
    static const std::string& banphaitren();
    static const std::string& moicothe();
    static const std::string& kethop();
    static const std::string& fomula();
    static const std::string& congthuccap();
    static const std::string& congthucchetao();
    static const std::string& levelRequire();
    static const std::string& chedo();
    static const std::string& nhapsoluong();

    // Shops, prices and money.
    static const std::string& cuahang();
    static const std::string& shoptrangbi();
    static const std::string& shoDacBiet();
    static const std::string& price();
    static const std::string& freeItem();
    static const std::string& having();
    static const std::string& per();
    static const std::string& gio();
    static const std::string& ngay();
    static const std::string& time();
    static const std::string& dathang();
    static const std::string& muaXu();
    static const std::string& muaLuong();
    static const std::string& muavasudung();
    static const std::string& bancochac();
    static const std::string& howMuch();
    static const std::string& chicothe();
    static const std::string& itemnay();
    static const std::string& fullItem();
    static const std::string& thanks();
    static const std::string& noMoney();
    static const std::string& kocotien();
    static const std::string& onlyHave();
    static const std::string& xu();
    static const std::string& luong();
    static const std::string& luong2();
    static const std::string& money();
    static const std::string& name();
    static const std::string& cup();

    // Lucky games and missions.
    static const std::string& quay();
    static const std::string& muctien();
    static const std::string& bancomuon();
    static const std::string& xinchucmung();
    static const std::string& lansau();
    static const std::string& mission();
    static const std::string& missionComplete();
    static const std::string& nhanthuong();

    // Clans.
    static const std::string& topClan();
    static const std::string& clanSize();
    static const std::string& cantsee();
    static const std::string& doitruong();
    static const std::string& thanhvien();
    static const std::string& ngansach();
    static const std::string& ngaythanhlap();
    static const std::string& goptienXu();
    static const std::string& goptienLuong();
    static const std::string& nhapsoxu();
    static const std::string& nhapsoLuong();
    static const std::string& clanItem();
    static const std::string& THANHVIENDOI();

    // Friends, player lists and private messages.
    static const std::string& addFriend();
    static const std::string& deleteFriend();
    static const std::string& inputName();
    static const std::string& input4();
    static const std::string& them();
    static const std::string& vao();
    static const std::string& notFindID();
    static const std::string& addFriendSuccess();
    static const std::string& isExist();
    static const std::string& cannotaddFriend();
    static const std::string& deleteFriendSc();
    static const std::string& cannotdelete();
    static const std::string& chuacoban();
    static const std::string& xinchonmenu();
    static const std::string& themtuphongcho();
    static const std::string& moichoi();
    static const std::string& invited();
    static const std::string& sendMess();
    static const std::string& sendTo();
    static const std::string& hasSent();
    static const std::string& justSent();
    static const std::string& sendSuccess();
    static const std::string& sendFail();
    static const std::string& reply();
    static const std::string& newMess();
    static const std::string& deleteAll();
    static const std::string& toNewMess();
    static const std::string& noMess1();
    static const std::string& noMess2();
    static const std::string& noMess3();
    static const std::string& chatAll();
    // The titles of the list screen: rich players, achievements, friends, invitations.
    static const std::vector<std::string>& top();

    // Top-up.
    static const std::string& payMethod();
    static const std::string& seriNumber();
    static const std::string& pinNumber();
    static const std::string& inputSeri();
    static const std::string& inputPin();
    static const std::string& sendMessMoney();
    static const std::string& sendMoneySucc();
    static const std::string& sendSMSFail();
    static const std::string& autoOpen();

    // The tutorial, shown one text after another by the training battle.
    static const std::string& training1();
    static const std::string& training2();
    static const std::string& trainin3();
    static const std::string& training4();
    static const std::string& training5();
    static const std::string& training6();
    static const std::string& training7();

    Language() = delete;
};
