/*
 * Passes a tap on with the item's id and switches its star image.
 */
#include "panels/rate_us_item.h"

void RateUsItem::Item_Click() {
    if (_clickAction) _clickAction(_id);
}

void RateUsItem::ItemSelect(bool isSelect) {
    if (_startImage) _startImage->SetActive(isSelect);
}
