// The 11 views of the st database, in their order of creation.
#include "schema/catalogue_parts.h"
#include "schema/view_builder.h"

namespace tav::schema::parts {

std::vector<store::ViewDef> stViews()
{
    const DatabaseViews st(QStringLiteral("st"));
    return {
        st.header("goods", {"goodno"}),
        st.search("goods", "goodno").withoutUpdatableTables(),
        st.header("kind", {"kindno"}),
        st.header("sales", {"salesno"}),
        // Suppliers without the discount, the user-defined names and the tax mark.
        st.search("sup", "supno").firstColumns(47).withoutUpdatableTables(),
        // Customers without the user-defined names, the photos and the note.
        st.search("ctm", "ctmno").firstColumns(98).withoutUpdatableTables(),
        st.search("inp", "tradeno"),
        st.search("inpback", "tradeno"),
        st.search("outp", "tradeno"),
        // Named after the sales returns, over the table outback.
        st.search("outback", "tradeno").named("outpback_sv"),
        st.search("sales", "salesno").everyFieldUpdatable(),
    };
}

}  // namespace tav::schema::parts
