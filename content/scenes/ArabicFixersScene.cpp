#include "app/arabic/FixMyArabic.h"
#include "app/atom/AtomChanger.h"
#include "app/narration/AudioPlayer.h"
#include "content/scenes/TableScene.h"

namespace ptable {

namespace {
void AttachFixer(pt::Text* text) {
    if (!text) return;
    pt::Object& o = text->GetObject();
    if (!o.GetComponent<FixMyArabic>()) o.AddComponent<FixMyArabic>();
}
}  // namespace

// Every interface text that receives Arabic in logical order at run time gets
// a fixer: the element name and category, the particle names, the track label.
void BuildArabicFixers(pt::Scene&, TableSceneParts& parts) {
    if (AtomChanger* a = parts.atomChanger) {
        for (pt::Text* t :
             {a->AtomName, a->AtomType, a->ProtonsName, a->NeutronsName, a->ElectronsName})
            AttachFixer(t);
    }
    if (AudioPlayer* p = parts.audioPlayer) AttachFixer(p->SoundNameLable);
}

}  // namespace ptable
