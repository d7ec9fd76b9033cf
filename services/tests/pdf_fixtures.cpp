/*
 * Builds complete PDF files in memory and returns their bytes as strings. The text and image
 * builders pass a drawing callback to one shared routine, which lets cairo stream its output into
 * a string. The locked file is put together by hand: numbered objects, a cross-reference table
 * with their byte offsets, and a trailer that points to the table and the encryption entry.
 */
#include "pdf_fixtures.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace kivora::services::test_support {

namespace {

constexpr double kPageWidth = 595;  // A4 in points
constexpr double kPageHeight = 842;

// Cairo delivers the file in pieces, so each call appends; the closure is the string given when
// the surface was created.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws with `drawPages` on a PDF surface and returns the finished file.
std::string drawPdf(const std::function<void(cairo_t*)>& drawPages) {
    // Declared before the surface, which holds its address and may write to it until it is
    // finished, so the string must outlive it.
    std::string bytes;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight), cairo_surface_destroy);
    {
        // The inner scope releases the drawing context before the surface is finished.
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
        drawPages(context.get());
    }
    cairo_surface_finish(surface.get());  // writes the trailer into `bytes`
    return bytes;
}

}  // namespace

std::string textPdf(const std::vector<std::vector<std::string>>& pages) {
    return drawPdf([&](cairo_t* cr) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        for (const auto& lines : pages) {
            // Baselines start at 60 points and step by 15, so the third line sits at 90. Long
            // lines do not wrap, and lines beyond the page height are not moved to a new page.
            double y = 60;
            for (const auto& line : lines) {
                cairo_move_to(cr, 50, y);
                cairo_show_text(cr, line.c_str());
                y += 15;
            }
            // Called for an empty list too, so it still yields a blank page.
            cairo_show_page(cr);
        }
    });
}

std::string imageOnlyPdf() {
    return drawPdf([](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
        cairo_rectangle(cr, 100, 100, 300, 200);
        cairo_fill(cr);
        cairo_show_page(cr);
    });
}

std::string lockedPdf() {
    // A standard security handler (RC4, revision 2) whose /O and /U match no password, so not
    // even the empty user password opens it.
    const std::string hash32 = "<" + std::string(64, 'A') + ">";
    // Position decides the number: element 0 becomes object 1. The references inside these strings
    // and in the trailer depend on this order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Filter /Standard /V 1 /R 2 /O " + hash32 + " /U " + hash32 + " /P -44 >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's number; the first is
        // 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // A cross-reference entry is exactly 20 bytes, plus the terminating null. The space before
        // the newline is part of that length.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    const std::string id = "<" + std::string(32, '1') + ">";
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Encrypt 4 0 R /ID [" + id + id +
           "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace kivora::services::test_support
