#include "engine/core/root/root.h"

int main() {
    Vek::Root* root = Vek::Root::Get();
    root->Log(Vek::kLogInfo, "kryvane: engine root created");
    root->Release();
    return 0;
}
