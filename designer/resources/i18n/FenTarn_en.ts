<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>WelcomeWidget</name>
    <message>
        <source>嵌入式 HMI 组态设计工具</source>
        <translation>Embedded HMI Configuration Design Tool</translation>
    </message>
    <message>
        <source>可视化拖拽设计</source>
        <translation>Visual Drag-and-Drop Design</translation>
    </message>
    <message>
        <source>控件工具箱拖拽创建 LVGL 控件，所见即所得</source>
        <translation>Drag from widget toolbox to create LVGL widgets, WYSIWYG</translation>
    </message>
    <message>
        <source>图形化事件绑定</source>
        <translation>Visual Event Binding</translation>
    </message>
    <message>
        <source>拖拽连线绑定事件/动作/变量，零代码交互</source>
        <translation>Drag connections to bind events/actions/variables, zero-code interaction</translation>
    </message>
    <message>
        <source>Lua 工程生成</source>
        <translation>Lua Project Generation</translation>
    </message>
    <message>
        <source>输出 .tarn + .lua 运行时工程，设计即交付</source>
        <translation>Output .tarn + .lua runtime project, design as deliverable</translation>
    </message>
    <message>
        <source>桌面仿真器</source>
        <translation>Desktop Simulator</translation>
    </message>
    <message>
        <source>基于 SDL2 的 Windows 桌面仿真，一键预览</source>
        <translation>SDL2-based Windows desktop simulation, one-click preview</translation>
    </message>
    <message>
        <source>Linux ARM 运行端</source>
        <translation>Linux ARM Runtime</translation>
    </message>
    <message>
        <source>DRM/KMS 直连屏 + evdev 触摸输入</source>
        <translation>DRM/KMS direct display + evdev touch input</translation>
    </message>
    <message>
        <source>WebSocket 数据插件</source>
        <translation>WebSocket Data Plugin</translation>
    </message>
    <message>
        <source>仿真注入模拟数据，运行端对接真实数据源</source>
        <translation>Simulation injects mock data, runtime connects to real data sources</translation>
    </message>
    <message>
        <source>多语言支持</source>
        <translation>Multi-language Support</translation>
    </message>
    <message>
        <source>设计器界面支持中文 / English 切换</source>
        <translation>Designer UI supports Chinese / English switching</translation>
    </message>
    <message>
        <source>完整撤销重做</source>
        <translation>Full Undo/Redo</translation>
    </message>
    <message>
        <source>跨画布、绑定图、项目树的全局撤销栈</source>
        <translation>Global undo stack across canvas, binding graph, and project tree</translation>
    </message>
    <message>
        <source>工程</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>新建或打开 TarnHMI 工程</source>
        <translation>Create or open a TarnHMI project</translation>
    </message>
    <message>
        <source>新建工程</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>历史工程</source>
        <translation>Recent Projects</translation>
    </message>
    <message>
        <source>查看 TarnHMI 历史工程</source>
        <translation>View TarnHMI recent projects</translation>
    </message>
    <message>
        <source>还没有打开过工程</source>
        <translation>No projects opened yet</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>欢迎</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>未分类</source>
        <translation>Uncategorized</translation>
    </message>
</context>
<context>
    <name>ConditionValueDialog</name>
    <message>
        <source>+ Add IF</source>
        <translation>+ Add IF</translation>
    </message>
    <message>
        <source>+ Add ELSE</source>
        <translation>+ Add ELSE</translation>
    </message>
</context>
<context>
    <name>fenribbon::ui::RibbonBarWidget</name>
    <message>
        <source>自定义快速访问工具栏</source>
        <translation>Customize Quick Access Toolbar</translation>
    </message>
    <message>
        <source>折叠功能区</source>
        <translation>Collapse Ribbon</translation>
    </message>
    <message>
        <source>展开功能区</source>
        <translation>Expand Ribbon</translation>
    </message>
</context>
<context>
    <name>fenribbon::ui::RibbonPage</name>
    <message>
        <source>更多</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>fenribbon::ui::RibbonCustomizePopup</name>
    <message>
        <source>自定义快速访问工具栏</source>
        <translation>Customize Quick Access Toolbar</translation>
    </message>
    <message>
        <source>其他命令</source>
        <translation>More Commands</translation>
    </message>
    <message>
        <source>在功能区下方显示</source>
        <translation>Show Below the Ribbon</translation>
    </message>
    <message>
        <source>最小化功能区</source>
        <translation>Minimize the Ribbon</translation>
    </message>
</context>
<context>
    <name>AdsorbConfigDialog</name>
    <message>
        <source>吸附对齐设置</source>
        <translation>Snap Alignment Settings</translation>
    </message>
    <message>
        <source>预设方案</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>均衡（默认）</source>
        <translation>Balanced (Default)</translation>
    </message>
    <message>
        <source>工业精度</source>
        <translation>Industrial Precision</translation>
    </message>
    <message>
        <source>宽松</source>
        <translation>Loose</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>选择预设:</source>
        <translation>Select Preset:</translation>
    </message>
    <message>
        <source>启用吸附类型</source>
        <translation>Enable Snap Types</translation>
    </message>
    <message>
        <source>网格吸附</source>
        <translation>Snap to Grid</translation>
    </message>
    <message>
        <source>对象吸附（边对齐 + 中心对齐）</source>
        <translation>Snap to Objects (Edge + Center)</translation>
    </message>
    <message>
        <source>连接线端点吸附</source>
        <translation>Snap to Connector Endpoints</translation>
    </message>
    <message>
        <source>动态辅助参考线</source>
        <translation>Dynamic Guide Lines</translation>
    </message>
    <message>
        <source>多图等间距吸附</source>
        <translation>Multi-Object Equal Spacing Snap</translation>
    </message>
    <message>
        <source>距离阈值（像素）</source>
        <translation>Distance Threshold (px)</translation>
    </message>
    <message>
        <source>网格步长:</source>
        <translation>Grid Step:</translation>
    </message>
    <message>
        <source>网格触发阈值:</source>
        <translation>Grid Trigger Threshold:</translation>
    </message>
    <message>
        <source>边吸附阈值:</source>
        <translation>Edge Snap Threshold:</translation>
    </message>
    <message>
        <source>中心吸附阈值:</source>
        <translation>Center Snap Threshold:</translation>
    </message>
    <message>
        <source>连接线吸附阈值:</source>
        <translation>Connector Snap Threshold:</translation>
    </message>
    <message>
        <source>等间距容差:</source>
        <translation>Equal Spacing Tolerance:</translation>
    </message>
    <message>
        <source>显示辅助参考线</source>
        <translation>Show Guide Lines</translation>
    </message>
    <message>
        <source>优先级策略</source>
        <translation>Priority Strategy</translation>
    </message>
    <message>
        <source>仅网格吸附</source>
        <translation>Grid Only</translation>
    </message>
    <message>
        <source>对象优先于网格</source>
        <translation>Objects Priority over Grid</translation>
    </message>
    <message>
        <source>均衡模式</source>
        <translation>Balanced</translation>
    </message>
    <message>
        <source>中心吸附优先</source>
        <translation>Center Snap Priority</translation>
    </message>
    <message>
        <source>策略:</source>
        <translation>Strategy:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
