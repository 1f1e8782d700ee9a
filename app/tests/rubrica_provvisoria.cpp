// The app's tests link no area: the phone book's place is taken by a stand-in with the frame's
// picture panel and calculator, which does not skip its first resize, as the phone book does not.
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

class RubricaProvvisoria : public AreaWindow {
public:
    RubricaProvvisoria() : AreaWindow(kRubrica, AreaLayout{}) { creaVistaProvvisoria(); }

protected:
    bool usesNoRedraw() const override { return false; }
};

// Added to what the program registers, whatever else a stand-in of the app's tests adds.
const bool kRegistrata = [] {
    std::function<void()> prima = aree_del_programma();
    aree_del_programma() = [prima] {
        if (prima) prima();
        registra_finestra_area(kRubrica, [] { return new RubricaProvvisoria; });
    };
    return true;
}();

}  // namespace
}  // namespace vestaro::test
