#pragma once

namespace vestaro {

// An item that opens another area: calls that area's opener and nothing else.
void menu_aree(int area);

}  // namespace vestaro
