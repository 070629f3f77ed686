/*
 * Turns a folder of numbered pictures into a list of sprites per category and passes such a list
 * on to an adapter and its grid. The map of lists is the only state, and the static helpers do not
 * touch it. Loading does not look in the map first, so has or find must be asked beforehand to
 * avoid building the sprites again.
 */
#include "communal/layer_base/studio_extends/NumberedIcons.h"

#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "other/FileUtility.h"

using namespace engine;

NumberedIcons::IconList NumberedIcons::find(const std::string& category) const {
    auto it = m_mLists.find(category);
    return it == m_mLists.end() ? IconList() : it->second;
}

NumberedIcons::IconList NumberedIcons::load(const std::string& category, const std::string& folder,
                                            const Maker& make) {
    const int count = FileUtility::getImgFileCount(folder);
    log("icon count = %d", count);
    IconList list;
    // With three pictures in the folder the maker is asked for 1.png, 2.png and 3.png. If it
    // answers null for 2.png, the icon of 3.png lands at index 1, so index + 1 no longer gives the
    // file number.
    for (int i = 1; i <= count; ++i) {
        if (Sprite* icon = make(folder + "/" + std::to_string(i) + ".png")) list.pushBack(icon);
    }
    // emplace leaves an existing entry alone, so a repeated load returns new sprites that differ
    // from those find answers.
    m_mLists.emplace(category, list);
    return list;
}

Sprite* NumberedIcons::picture(const std::string& file, bool checkExists) {
    if (checkExists && !FileUtils::getInstance()->isFileExist(file)) return nullptr;
    return Sprite::create(file);
}

Sprite* NumberedIcons::onCard(Sprite* icon) {
    Sprite* card = icon ? Sprite::create("content/table.png") : nullptr;
    if (!card) return nullptr;
    const Size size = card->getContentSize();
    icon->setPosition(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2));
    card->addChild(icon);
    return card;
}

void NumberedIcons::showInGrid(IAPAdapter* adapter, PLGridView* grid, const IconList& list,
                               const std::string& category, const char* file, int line) {
    if (!adapter) {
        assertLog("数据适配器Apdapter未初始化", file, line);
        return;
    }
    adapter->setData(list, category);
    if (grid) {
        if (!grid->getAdapter()) {
            grid->setAdapter(adapter);
        } else {
            grid->refresh();
        }
    }
    adapter->defaultChoose();
}
